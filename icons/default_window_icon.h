#pragma once

#include <cstdint>
#include <span>

#include "nib/core/image.h"

namespace quillmere {

// The program's 128x128 picture as the default window icon: RGBA with straight alpha, the top
// row first, referring to 65,536 bytes of constant data.
nib::Image default_window_icon();

// The same picture as the executable's icon resource stores it (67,624 bytes): a 40-byte bitmap
// information header, blue-green-red-alpha pixels with the bottom row first, then a 2,048-byte
// transparency mask whose bits are 1 exactly where alpha is 0.
std::span<const std::uint8_t> icon_resource_image();

}  // namespace quillmere
