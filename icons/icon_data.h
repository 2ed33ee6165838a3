#pragma once

#include <cstddef>
#include <cstdint>

// The icon pictures as constant data, generated at build time by icon_gen from
// icons/128x128.png. Private to the quillmere_icon library; use default_window_icon.h.
namespace quillmere::icon_data {

inline constexpr std::uint32_t width = 128;
inline constexpr std::uint32_t height = 128;
inline constexpr std::size_t window_icon_rgba_size = std::size_t{width} * height * 4;
inline constexpr std::size_t icon_resource_mask_size = std::size_t{(width + 31) / 32 * 4} * height;
inline constexpr std::size_t icon_resource_image_size =
    40 + window_icon_rgba_size + icon_resource_mask_size;

// Red, green, blue, alpha (straight), the top row first.
extern const std::uint8_t window_icon_rgba[window_icon_rgba_size];
// Bitmap information header, blue-green-red-alpha pixels bottom row first, transparency mask.
extern const std::uint8_t icon_resource_image[icon_resource_image_size];

}  // namespace quillmere::icon_data
