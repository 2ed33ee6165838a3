#include "nib/browsing/download_name.h"

#include <algorithm>
#include <utility>

#include "nib/text/utf8.h"

namespace nib {
namespace {

// Limits the cleaned name only. Numbering and the partial suffix come on top: " (12)" and ".part"
// make 210 bytes.
constexpr std::size_t kMaxNameBytes = 200;
constexpr std::string_view kFallbackName = "download";
constexpr std::string_view kPartialSuffix = ".part";
constexpr unsigned kMaxNumber = 10000;

// Splits "stem.ext" at the extension's dot; "archive.tar.gz" keeps ".tar.gz" together, a
// leading dot is no extension.
std::pair<std::string_view, std::string_view> split_extension(std::string_view name) {
  auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) {
    return {name, {}};
  }
  const std::string_view stem = name.substr(0, dot);
  // The size test keeps the dot of ".tar.gz" from moving to 0, which would leave an empty stem.
  if (stem.ends_with(".tar") && stem.size() > 4) {
    dot -= 4;
  }
  return {name.substr(0, dot), name.substr(dot)};
}

bool is_continuation_byte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
}

// `text` (well-formed UTF-8) cut to at most `bytes`, never inside a character.
std::string_view cut(std::string_view text, std::size_t bytes) {
  if (text.size() <= bytes) {
    return text;
  }
  // `text[bytes]` is the first byte cut off; while it continues a character, the cut moves back.
  // "aé" cut to 2 bytes gives "a".
  while (bytes > 0 && is_continuation_byte(text[bytes])) {
    --bytes;
  }
  return text.substr(0, bytes);
}

// C0 controls, DEL and the C1 controls (U+0080 to U+009F, "\xC2\x80" to "\xC2\x9F").
bool is_control_at(std::string_view text, std::size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 0x20 || byte == 0x7F) {
    return true;
  }
  return byte == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) < 0xA0;
}

// `text` without control characters; it must be well-formed UTF-8, and stays so.
std::string without_controls(std::string_view text) {
  std::string kept;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = std::max<std::size_t>(1, utf8_sequence_length(text, at));
    if (!is_control_at(text, at)) {
      kept += text.substr(at, length);
    }
    at += length;
  }
  return kept;
}

// Neither a leading dot (a hidden file) nor a trailing dot or space (Windows drops them, so the
// name written would differ from the one found free).
void trim_dots_and_spaces(std::string& name) {
  const auto first = name.find_first_not_of(". ");
  name.erase(0, first == std::string::npos ? name.size() : first);
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) {
    name.pop_back();
  }
}

// `name` (longer than the limit) cut to it, keeping an extension of less than half the limit;
// a longer "extension" is cut with the rest.
std::string shortened(std::string_view name) {
  const auto [stem, extension] = split_extension(name);
  std::string kept =
      extension.size() < kMaxNameBytes / 2
          ? std::string(cut(stem, kMaxNameBytes - extension.size())) + std::string(extension)
          : std::string(cut(name, kMaxNameBytes));
  trim_dots_and_spaces(kept);
  return kept;
}

}  // namespace

std::string download_file_name(std::string_view suggested) {
  const auto separator = suggested.find_last_of("/\\");
  if (separator != std::string_view::npos) {
    suggested.remove_prefix(separator + 1);
  }
  std::string name = without_controls(repair_utf8(suggested));
  trim_dots_and_spaces(name);
  if (name.size() > kMaxNameBytes) {
    name = shortened(name);
  }
  return name.empty() ? std::string(kFallbackName) : name;
}

std::string numbered_file_name(std::string_view name, unsigned n) {
  if (n == 0) {
    return std::string(name);
  }
  // The number goes before the whole extension: "a.tar.gz" with 2 gives "a (2).tar.gz".
  const auto [stem, extension] = split_extension(name);
  std::string numbered(stem);
  numbered += " (";
  numbered += std::to_string(n);
  numbered += ')';
  numbered += extension;
  return numbered;
}

std::string partial_file_name(std::string_view final_name) {
  return std::string(final_name) + std::string(kPartialSuffix);
}

// Tries the plain name, then numbers 1 to 9999. The bound ends the search even if `taken` always
// says yes; the name with 10000 is returned without asking it.
std::string free_file_name(std::string_view name,
                           const std::function<bool(const std::string&)>& taken) {
  for (unsigned n = 0; n < kMaxNumber; ++n) {
    std::string candidate = numbered_file_name(name, n);
    if (!taken(candidate) && !taken(partial_file_name(candidate))) {
      return candidate;
    }
  }
  return numbered_file_name(name, kMaxNumber);
}

}  // namespace nib
