#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nib {

// Decodes exactly one complete Brotli stream (RFC 7932). Nothing when the input is not one
// valid stream: corrupt or truncated data, or bytes left over after the stream's end.
std::optional<std::vector<std::uint8_t>> brotli_decode(std::span<const std::uint8_t> stream);

}  // namespace nib
