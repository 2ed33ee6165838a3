#pragma once

#include <cstdint>
#include <span>

namespace nib {

// A picture held in constant data of the executable: rows of width pixels, the top row first,
// each pixel four bytes red, green, blue, alpha with straight (not premultiplied) alpha. The
// record refers to the bytes; it never owns or copies them.
struct Image {
  std::span<const std::uint8_t> rgba;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

}  // namespace nib
