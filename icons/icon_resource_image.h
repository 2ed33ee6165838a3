#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quillmere {

// The executable's icon image as the icon resource stores it: a 40-byte bitmap information
// header (height counts the image and its mask together), the pixels blue, green, red, alpha
// with the bottom row first, then a one-bit transparency mask, also bottom row first, rows
// padded to four bytes, the most significant bit leftmost and 1 exactly where alpha is 0.
//
// rgba holds width * height pixels red, green, blue, alpha, the top row first.
std::vector<std::uint8_t> make_icon_resource_image(std::span<const std::uint8_t> rgba,
                                                   std::uint32_t width, std::uint32_t height);

// An icon file holding that one image, as a resource compiler reads it to make the icon group
// and its single icon.
std::vector<std::uint8_t> make_single_image_icon_file(std::span<const std::uint8_t> image,
                                                      std::uint32_t width, std::uint32_t height);

}  // namespace quillmere
