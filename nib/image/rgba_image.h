#pragma once

#include <cstdint>
#include <vector>

namespace nib {

// A picture the program holds: rows of `width` pixels, the top row first, four bytes per pixel
// (red, green, blue, straight alpha).
struct RgbaImage {
  std::vector<std::uint8_t> rgba;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// Pictures larger than this many pixels (or wider or taller than kMaxImageSide) are refused.
inline constexpr std::uint64_t kMaxImagePixels = std::uint64_t{64} * 1024 * 1024;
inline constexpr std::uint32_t kMaxImageSide = 32768;

}  // namespace nib
