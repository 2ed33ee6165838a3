/*
 * Converts between UTF-8 and UTF-16 one code point at a time, replacing what cannot be decoded, so
 * both directions return well-formed text. The Windows path functions are built on these
 * conversions.
 */
#include "nib/text/utf8_path.h"

#include "nib/text/utf8.h"

namespace nib {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Expects a code point up to 0x10FFFF that is no surrogate; callers ensure this. For 0xE9 the
// two-byte branch writes C3 (0xC0 | 3) and A9 (0x80 | 0x29).
void append_utf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

bool is_high_surrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

bool is_low_surrogate(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::string utf8_from_utf16(std::wstring_view units) {
  std::string out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    auto unit = static_cast<char32_t>(units[i]);
    if (is_high_surrogate(unit) && i + 1 < units.size() &&
        is_low_surrogate(static_cast<char32_t>(units[i + 1]))) {
      // The increment consumes the low half, so the loop does not meet it again as unpaired. D83D
      // DE00 becomes 0x10000 + 0xF400 + 0x200 = 0x1F600.
      const auto low = static_cast<char32_t>(units[++i]);
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    } else if (unit > 0xFFFF || is_high_surrogate(unit) || is_low_surrogate(unit)) {
      unit = kReplacement;  // unpaired, or not a UTF-16 code unit at all
    }
    append_utf8(out, unit);
  }
  return out;
}

std::wstring utf16_from_utf8(std::string_view text) {
  // Repairing first means each sequence length below is 1 to 4. A length of 0 would keep the loop
  // from advancing.
  const std::string valid = repair_utf8(text);
  std::wstring out;
  out.reserve(valid.size());
  for (std::size_t i = 0; i < valid.size();) {
    const std::size_t length = utf8_sequence_length(valid, i);
    const auto lead = static_cast<unsigned char>(valid[i]);
    // The mask strips the length marker from the lead byte: length 2 keeps 0x1F, length 3 keeps
    // 0x0F and length 4 keeps 0x07.
    char32_t code = length == 1 ? lead : lead & (0xFFU >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) {
      code = (code << 6) | (static_cast<unsigned char>(valid[i + k]) & 0x3FU);
    }
    i += length;
    // Values above 0xFFFF need a pair: 0x1F600 less 0x10000 is 0xF600, which splits into D83D and
    // DE00.
    if (code >= 0x10000) {
      out.push_back(static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10)));
      out.push_back(static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<wchar_t>(code));
    }
  }
  return out;
}

#ifdef _WIN32
std::filesystem::path path_from_utf8(std::string_view text) {
  return {utf16_from_utf8(text)};
}

std::string utf8_from_path(const std::filesystem::path& path) {
  return utf8_from_utf16(path.native());
}
#else
std::filesystem::path path_from_utf8(std::string_view text) {
  return {std::string(text)};
}

std::string utf8_from_path(const std::filesystem::path& path) {
  return path.native();
}
#endif

}  // namespace nib
