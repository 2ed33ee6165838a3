#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nib::update {

// Standard Base64 (RFC 4648, "+" and "/", "=" padding to a multiple of four characters). Any
// other character, a missing or misplaced "=", or non-zero bits left over in the last character
// makes the text unreadable, so one byte sequence has exactly one accepted text.
std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text);
std::string base64_encode(std::span<const std::uint8_t> bytes);

// Lower-case hexadecimal digits of `bytes`.
std::string hex(std::span<const std::uint8_t> bytes);

}  // namespace nib::update
