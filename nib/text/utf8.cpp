#include "nib/text/utf8.h"

#include <cstdint>

namespace nib {
namespace {

constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

struct SequenceRule {
  std::size_t length;       // 0: the byte cannot start a sequence
  std::uint8_t second_low;  // allowed range of the second byte
  std::uint8_t second_high;
};

// Well-formed sequences per the Unicode standard (table 3-7): the lead byte fixes the length
// and the allowed range of the second byte; every later byte is 80..BF.
constexpr SequenceRule rule_for(std::uint8_t lead) {
  if (lead < 0x80) return {1, 0, 0};
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};
  if (lead == 0xED) return {3, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

std::uint8_t byte_at(std::string_view bytes, std::size_t i) {
  return static_cast<std::uint8_t>(bytes[i]);
}

// Number of bytes at `pos` that form a well-formed sequence (> 0), or, negated, the length of
// the maximal ill-formed subpart to replace (at least 1).
std::ptrdiff_t scan_sequence(std::string_view bytes, std::size_t pos) {
  const SequenceRule rule = rule_for(byte_at(bytes, pos));
  if (rule.length == 0) return -1;
  if (rule.length == 1) return 1;
  std::size_t i = 1;
  for (; i < rule.length && pos + i < bytes.size(); ++i) {
    const std::uint8_t b = byte_at(bytes, pos + i);
    const std::uint8_t low = i == 1 ? rule.second_low : 0x80;
    const std::uint8_t high = i == 1 ? rule.second_high : 0xBF;
    if (b < low || b > high) break;
  }
  return i == rule.length ? static_cast<std::ptrdiff_t>(i) : -static_cast<std::ptrdiff_t>(i);
}

}  // namespace

std::size_t utf8_sequence_length(std::string_view bytes, std::size_t pos) {
  const std::ptrdiff_t n = scan_sequence(bytes, pos);
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

std::size_t valid_utf8_prefix(std::string_view bytes) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    if (byte_at(bytes, pos) < 0x80) {
      ++pos;
      continue;
    }
    const std::ptrdiff_t n = scan_sequence(bytes, pos);
    if (n < 0) break;
    pos += static_cast<std::size_t>(n);
  }
  return pos;
}

bool is_valid_utf8(std::string_view text) {
  return valid_utf8_prefix(text) == text.size();
}

std::string repair_utf8(std::string_view bytes) {
  std::size_t pos = valid_utf8_prefix(bytes);
  std::string out(bytes.substr(0, pos));
  if (pos == bytes.size()) return out;
  out.reserve(bytes.size() + replacement_character.size());
  while (pos < bytes.size()) {
    const std::ptrdiff_t n = scan_sequence(bytes, pos);
    if (n > 0) {
      out.append(bytes.substr(pos, static_cast<std::size_t>(n)));
      pos += static_cast<std::size_t>(n);
    } else {
      out.append(replacement_character);
      pos += static_cast<std::size_t>(-n);
    }
  }
  return out;
}

}  // namespace nib
