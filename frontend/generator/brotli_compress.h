#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quillmere::asset_gen {

// The bytes as one Brotli stream at the highest quality. Throws std::runtime_error on failure.
std::vector<std::uint8_t> brotli_compress(std::span<const std::uint8_t> bytes);

}  // namespace quillmere::asset_gen
