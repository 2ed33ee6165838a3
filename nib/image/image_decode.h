#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "nib/image/rgba_image.h"

namespace nib {

// Decodes a PNG file, or an ICO file's chosen picture: the largest, PNG-coded before BMP-coded
// when sizes tie, then the deepest. Anything else, and every damaged, truncated or oversized
// file, gives an error text; no input makes it crash. PNG decoding is libpng's.
std::variant<RgbaImage, std::string> decode_image(std::span<const std::uint8_t> bytes);

// The PNG decoder alone.
std::variant<RgbaImage, std::string> decode_png(std::span<const std::uint8_t> bytes);

}  // namespace nib
