/*
 * Moves data through 24-bit groups: four characters of six bits on one side, three bytes on the
 * other. Decoding stops with no result at the first irregular group, so callers never see partial
 * output, and whatever base64_encode() writes is accepted back by base64_decode().
 */
#include "nib/update/base64.h"

#include <array>

namespace nib::update {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int value_of(char c) {
  const auto at = kAlphabet.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text) {
  // Empty text passes this test and decodes to an empty vector, which is distinct from nullopt.
  if (text.size() % 4 != 0) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (std::size_t at = 0; at < text.size(); at += 4) {
    const bool last = at + 4 == text.size();
    std::array<int, 4> values{};
    int padding = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      const char c = text[at + i];
      if (c == '=') {
        // Padding only at the end of the last group, and at most two of it.
        if (!last || i < 2) {
          return std::nullopt;
        }
        ++padding;
        values[i] = 0;
        continue;
      }
      // A character after "=" is refused here, as in "AA=A"; otherwise its value is stored and
      // tested in one step.
      if (padding > 0 || (values[i] = value_of(c)) < 0) {
        return std::nullopt;
      }
    }
    // "TQ==" has the values 19 and 16, giving 0x4D0000 and the single byte 4D. "TR==" gives
    // 0x4D1000, whose leftover bits make it fail.
    const std::uint32_t group = (static_cast<std::uint32_t>(values[0]) << 18) |
                                (static_cast<std::uint32_t>(values[1]) << 12) |
                                (static_cast<std::uint32_t>(values[2]) << 6) |
                                static_cast<std::uint32_t>(values[3]);
    // Bits below the last whole byte must be zero.
    if ((padding == 1 && (group & 0xFFU) != 0) || (padding == 2 && (group & 0xFFFFU) != 0)) {
      return std::nullopt;
    }
    bytes.push_back(static_cast<std::uint8_t>(group >> 16));
    if (padding < 2) {
      bytes.push_back(static_cast<std::uint8_t>(group >> 8));
    }
    if (padding < 1) {
      bytes.push_back(static_cast<std::uint8_t>(group));
    }
  }
  return bytes;
}

std::string base64_encode(std::span<const std::uint8_t> bytes) {
  std::string text;
  // Rounds up to whole groups: four bytes need (4 + 2) / 3 * 4 = 8 characters.
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t at = 0; at < bytes.size(); at += 3) {
    const std::size_t left = bytes.size() - at;
    // Absent bytes stay zero in the group, which gives the zero leftover bits the decoder demands.
    std::uint32_t group = static_cast<std::uint32_t>(bytes[at]) << 16;
    if (left > 1) {
      group |= static_cast<std::uint32_t>(bytes[at + 1]) << 8;
    }
    if (left > 2) {
      group |= bytes[at + 2];
    }
    text += kAlphabet[(group >> 18) & 63U];
    text += kAlphabet[(group >> 12) & 63U];
    text += left > 1 ? kAlphabet[(group >> 6) & 63U] : '=';
    text += left > 2 ? kAlphabet[group & 63U] : '=';
  }
  return text;
}

std::string hex(std::span<const std::uint8_t> bytes) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const std::uint8_t byte : bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15U];
  }
  return text;
}

}  // namespace nib::update
