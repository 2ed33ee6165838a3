/*
 * Builds Windows icon bytes in memory in two stages: RGBA pixels become a bitmap with header and
 * transparency mask, and that image can then be wrapped in a one-entry icon directory. The second
 * stage copies the image unchanged and takes the dimensions from its caller, so they must be the
 * ones the image was built with. Both stages append fields through the same little-endian writers,
 * so the order of the calls is the byte layout.
 */
#include "icons/icon_resource_image.h"

#include <stdexcept>
#include <string>

namespace quillmere {

namespace {

constexpr std::uint32_t bitmap_info_header_size = 40;
constexpr std::uint32_t pixels_per_metre = 2835;  // 72 dots per inch
constexpr std::uint16_t bits_per_pixel = 32;
constexpr std::size_t icon_dir_size = 6;
constexpr std::size_t icon_dir_entry_size = 16;

// Low byte first, whatever the host's byte order: 0x0120 is written as 20 01.
void put_u16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFFU));
  out.push_back(static_cast<std::uint8_t>(value >> 8U));
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (unsigned shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFFU));
  }
}

// Icon directory entries store sizes in one byte; 0 stands for 256.
std::uint8_t entry_dimension(std::uint32_t pixels) {
  // Callers must keep pixels at 256 or less, because the cast would turn 257 into 1.
  return static_cast<std::uint8_t>(pixels == 256 ? 0 : pixels);
}

}  // namespace

std::vector<std::uint8_t> make_icon_resource_image(std::span<const std::uint8_t> rgba,
                                                   std::uint32_t width, std::uint32_t height) {
  const std::size_t pixel_count = std::size_t{width} * height;
  // The exact size match is what lets the loops below index rgba without bounds checks.
  if (width == 0 || height == 0 || rgba.size() != pixel_count * 4) {
    throw std::invalid_argument(
        "icon image of " + std::to_string(width) + "x" + std::to_string(height) + " pixels needs " +
        std::to_string(pixel_count * 4) + " bytes of RGBA, got " + std::to_string(rgba.size()));
  }
  // One bit per pixel, rounded up to whole 32-bit words: width 33 gives (33 + 31) / 32 * 4 = 8
  // bytes, width 128 gives 16.
  const std::size_t mask_row_bytes = ((std::size_t{width} + 31) / 32) * 4;
  const auto pixel_bytes = static_cast<std::uint32_t>(pixel_count * 4);

  std::vector<std::uint8_t> out;
  out.reserve(bitmap_info_header_size + pixel_bytes + mask_row_bytes * height);

  put_u32(out, bitmap_info_header_size);
  put_u32(out, width);
  put_u32(out, height * 2);  // the image and its mask counted together
  put_u16(out, 1);           // planes
  put_u16(out, bits_per_pixel);
  put_u32(out, 0);  // no compression
  put_u32(out, pixel_bytes);
  put_u32(out, pixels_per_metre);
  put_u32(out, pixels_per_metre);
  put_u32(out, 0);  // palette entries
  put_u32(out, 0);  // important colours

  // The test reads row before decrementing it, so the unsigned counter visits height - 1 down to 0
  // and then stops.
  for (std::uint32_t row = height; row-- > 0;) {
    for (std::uint32_t column = 0; column < width; ++column) {
      const std::size_t at = (std::size_t{row} * width + column) * 4;
      out.push_back(rgba[at + 2]);
      out.push_back(rgba[at + 1]);
      out.push_back(rgba[at + 0]);
      out.push_back(rgba[at + 3]);
    }
  }

  for (std::uint32_t row = height; row-- > 0;) {
    std::vector<std::uint8_t> mask_row(mask_row_bytes, 0);
    for (std::uint32_t column = 0; column < width; ++column) {
      const std::uint8_t alpha = rgba[(std::size_t{row} * width + column) * 4 + 3];
      // Column 10 sets 0x80 >> 2 = 0x20 in byte 1; the padding bits past the width stay 0.
      if (alpha == 0) mask_row[column / 8] |= static_cast<std::uint8_t>(0x80U >> (column % 8));
    }
    out.insert(out.end(), mask_row.begin(), mask_row.end());
  }
  return out;
}

std::vector<std::uint8_t> make_single_image_icon_file(std::span<const std::uint8_t> image,
                                                      std::uint32_t width, std::uint32_t height) {
  if (width > 256 || height > 256) {
    throw std::invalid_argument("an icon file image is at most 256x256 pixels, got " +
                                std::to_string(width) + "x" + std::to_string(height));
  }
  std::vector<std::uint8_t> out;
  out.reserve(icon_dir_size + icon_dir_entry_size + image.size());
  put_u16(out, 0);  // reserved
  put_u16(out, 1);  // type: icon
  put_u16(out, 1);  // image count
  out.push_back(entry_dimension(width));
  out.push_back(entry_dimension(height));
  out.push_back(0);  // colour count
  out.push_back(0);  // reserved
  put_u16(out, 1);   // planes
  put_u16(out, bits_per_pixel);
  put_u32(out, static_cast<std::uint32_t>(image.size()));
  // Offset of the image from the start of the file: 6 + 16 = 22, right behind the single entry.
  put_u32(out, static_cast<std::uint32_t>(icon_dir_size + icon_dir_entry_size));
  out.insert(out.end(), image.begin(), image.end());
  return out;
}

}  // namespace quillmere
