#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "nib/image/rgba_image.h"

namespace nib {

// Decodes a BMP-coded picture of an ICO file: a bitmap information header (40 bytes or one of
// its longer versions), the palette of 1, 4 and 8 bit pictures, the colour rows bottom-up, then
// the 1-bit transparency mask, every row padded to four bytes. 32-bit pictures carry their own
// alpha (unless all of it is zero, as in old icons, which use the mask); the others are opaque
// where the mask bit is clear and transparent where it is set. Uncompressed pictures only; every
// other, damaged or truncated picture gives an error text.
std::variant<RgbaImage, std::string> decode_ico_bitmap(std::span<const std::uint8_t> data);

}  // namespace nib
