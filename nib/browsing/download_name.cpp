/*
 * Makes file names for downloads: a suggested name is reduced to a clean last path component of
 * limited length, and numbers are then tried until neither the name nor its partial form is taken.
 * Names are handled as UTF-8 bytes throughout.
 */
#include "nib/browsing/download_name.h"

#include <utility>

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

// `text` cut to at most `bytes`, never inside a UTF-8 sequence.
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

}  // namespace

std::string download_file_name(std::string_view suggested) {
  const auto separator = suggested.find_last_of("/\\");
  if (separator != std::string_view::npos) {
    suggested.remove_prefix(separator + 1);
  }
  std::string name;
  for (char c : suggested) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up are kept, so UTF-8 characters survive. Control characters go before the
    // trimming below, so they cannot shield a dot or space at either end.
    if (byte >= 0x20 && byte != 0x7F) {
      name += c;
    }
  }
  const auto first = name.find_first_not_of(". ");
  name.erase(0, first == std::string::npos ? name.size() : first);
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) {
    name.pop_back();
  }
  if (name.empty()) {
    return std::string(kFallbackName);
  }
  if (name.size() > kMaxNameBytes) {
    const auto [stem, extension] = split_extension(name);
    // An extension of 100 bytes or more is dropped, so the stem keeps over half of the limit. With
    // ".tar.gz" the stem is cut to 193 bytes.
    const std::string_view kept_extension = extension.size() < kMaxNameBytes / 2 ? extension : "";
    name =
        std::string(cut(stem, kMaxNameBytes - kept_extension.size())) + std::string(kept_extension);
  }
  return name;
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
