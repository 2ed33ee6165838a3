/*
 * Checks that the two built-in forms of the app icon show the same picture. The window icon is
 * plain RGBA with the top row first and is compared with the source PNG; the resource image is a
 * 40-byte header, bottom-up BGRA pixels and a one-bit mask, compared with the window icon.
 * first_difference does that comparison, and is itself tested on copies damaged on purpose.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "icons/default_window_icon.h"

namespace {

constexpr std::size_t side = 128;
constexpr std::size_t header_size = 40;
constexpr std::size_t pixel_bytes = side * side * 4;
// One bit per pixel: 128 / 8 = 16 bytes, already a multiple of the 4 bytes that bitmap rows are
// padded to, so there is no padding to skip.
constexpr std::size_t mask_row_bytes = 16;

// Reads four bytes as a little-endian number, whatever the machine's own byte order. The index is
// unsigned, so the loop tests before it decrements and visits 3, 2, 1, 0; bytes 0, 1, 0, 0 give
// 256.
std::uint32_t u32_at(std::span<const std::uint8_t> bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 4; i-- > 0;) value = (value << 8U) | bytes[at + i];
  return value;
}

std::string where(std::size_t x, std::size_t y) {
  return " at x " + std::to_string(x) + ", y " + std::to_string(y);
}

// Checks that the resource image shows the window icon's picture by the conversion rule:
// window row y is bitmap row 127 - y, blue and red swapped, alpha unchanged, and the mask bit
// is 1 exactly where alpha is 0. Describes the first pixel that breaks the rule.
std::optional<std::string> first_difference(std::span<const std::uint8_t> rgba,
                                            std::span<const std::uint8_t> resource) {
  // The spans are cut without a size check, so the resource must hold at least the header and all
  // the pixels.
  const auto pixels = resource.subspan(header_size, pixel_bytes);
  const auto mask = resource.subspan(header_size + pixel_bytes);
  for (std::size_t y = 0; y < side; ++y) {
    const std::size_t bitmap_row = side - 1 - y;
    for (std::size_t x = 0; x < side; ++x) {
      const auto window = rgba.subspan((y * side + x) * 4, 4);
      const auto bitmap = pixels.subspan((bitmap_row * side + x) * 4, 4);
      if (bitmap[0] != window[2] || bitmap[1] != window[1] || bitmap[2] != window[0] ||
          bitmap[3] != window[3]) {
        return "pixel differs" + where(x, y);
      }
      // The leftmost pixel is the highest bit of its byte: x 10 is in byte 1 under 0x80 >> 2 =
      // 0x20. The mask is stored bottom-up like the pixels, so it uses the same row.
      const bool mask_bit = (mask[bitmap_row * mask_row_bytes + x / 8] & (0x80U >> (x % 8))) != 0;
      if (mask_bit != (window[3] == 0)) return "mask bit wrong" + where(x, y);
    }
  }
  return std::nullopt;
}

// A copy that the tests can damage, leaving the built-in data untouched.
std::vector<std::uint8_t> resource_copy() {
  const auto resource = quillmere::icon_resource_image();
  return {resource.begin(), resource.end()};
}

TEST(DefaultWindowIcon, Is128By128RgbaReferringToConstantData) {
  const nib::Image icon = quillmere::default_window_icon();
  EXPECT_EQ(icon.width, 128U);
  EXPECT_EQ(icon.height, 128U);
  EXPECT_EQ(icon.rgba.size(), 65536U);
  // Two calls must give the same address, which pixels copied for each call would not.
  EXPECT_EQ(icon.rgba.data(), quillmere::default_window_icon().rgba.data());
}

TEST(DefaultWindowIcon, IsTheSourcePictureTopRowFirst) {
  png_image image{};
  // libpng refuses the read unless the version is set first.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, QM_ICON_PICTURE), 0) << image.message;
  // Must come after the begin call, which fills in the file's own format, and before
  // PNG_IMAGE_SIZE, which depends on it.
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> picture(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means tightly packed rows from the top down, the layout of the window icon.
  ASSERT_NE(png_image_finish_read(&image, nullptr, picture.data(), 0, nullptr), 0) << image.message;
  ASSERT_EQ(image.width, 128U);
  ASSERT_EQ(image.height, 128U);

  const nib::Image icon = quillmere::default_window_icon();
  EXPECT_TRUE(std::equal(icon.rgba.begin(), icon.rgba.end(), picture.begin(), picture.end()));
}

TEST(IconResourceImage, HeaderDescribes128By128With32BitsAndAMask) {
  const auto resource = quillmere::icon_resource_image();
  // 40 header bytes + 65536 pixel bytes + 128 * 16 mask bytes = 67624.
  ASSERT_EQ(resource.size(), 67624U);
  // The planes and the bit count are two 16-bit fields, read here as one number with the later
  // field in the upper half. The image size covers the pixels without the mask.
  const std::pair<std::size_t, std::uint32_t> fields[] = {
      {0, 40},               // header size
      {4, 128},              // width
      {8, 256},              // height: image and mask together
      {12, 1 | 32U << 16U},  // planes 1, 32 bits per pixel
      {16, 0},               // no compression
      {20, 65536},           // image size
      {24, 2835},            // horizontal pixels per metre
      {28, 2835},            // vertical pixels per metre
      {32, 0},               // palette entries
      {36, 0},               // important colours
  };
  for (const auto& [offset, value] : fields) {
    EXPECT_EQ(u32_at(resource, offset), value) << "header field at byte " << offset;
  }
}

TEST(IconResourceImage, ShowsTheWindowIconsPictureByTheConversionRule) {
  EXPECT_EQ(first_difference(quillmere::default_window_icon().rgba, resource_copy()), std::nullopt);
}

// The rule check above must notice each way the conversion could go wrong.
TEST(IconResourceImage, RuleCheckCatchesFlippedRowsSwappedChannelsAndWrongMaskBits) {
  const auto rgba = quillmere::default_window_icon().rgba;
  const std::size_t row_bytes = side * 4;

  std::vector<std::uint8_t> top_down = resource_copy();
  // Stops at half the height: each step swaps a row with its mirror row, so going on would swap
  // them all back. The check can notice this only because the picture is not the same upside down.
  for (std::size_t row = 0; row < side / 2; ++row) {
    std::uint8_t* pixels = top_down.data() + header_size;
    std::swap_ranges(pixels + row * row_bytes, pixels + (row + 1) * row_bytes,
                     pixels + (side - 1 - row) * row_bytes);
  }
  EXPECT_NE(first_difference(rgba, top_down), std::nullopt) << "rows not flipped";

  std::vector<std::uint8_t> rgba_order = resource_copy();
  for (std::size_t at = header_size; at < header_size + pixel_bytes; at += 4) {
    std::swap(rgba_order[at], rgba_order[at + 2]);
  }
  EXPECT_NE(first_difference(rgba, rgba_order), std::nullopt) << "blue and red not swapped";

  std::vector<std::uint8_t> one_mask_bit = resource_copy();
  // Row 64 from the bottom is y 127 - 64 = 63, and the lowest bit of byte 8 is x 8 * 8 + 7 = 71.
  // The pixels stay correct, so only the mask comparison can find it.
  one_mask_bit[header_size + pixel_bytes + 64 * mask_row_bytes + 8] ^= 0x01U;
  EXPECT_NE(first_difference(rgba, one_mask_bit), std::nullopt) << "one mask bit toggled";
}

// Keeps the mask test meaningful: without fully transparent pixels no mask bit would be 1, and
// without partly transparent ones a rule that masks all but opaque pixels would pass too.
TEST(DefaultWindowIcon, HasFullyAndPartlyTransparentPixels) {
  std::size_t fully_transparent = 0;
  std::size_t partly_transparent = 0;
  const auto rgba = quillmere::default_window_icon().rgba;
  for (std::size_t at = 3; at < rgba.size(); at += 4) {
    if (rgba[at] == 0) ++fully_transparent;
    if (rgba[at] != 0 && rgba[at] != 255) ++partly_transparent;
  }
  RecordProperty("fully_transparent_pixels", static_cast<int>(fully_transparent));
  RecordProperty("partly_transparent_pixels", static_cast<int>(partly_transparent));
  std::cout << "icon: " << fully_transparent << " fully transparent, " << partly_transparent
            << " partly transparent pixels\n";
  EXPECT_GT(fully_transparent, 0U);
  EXPECT_GT(partly_transparent, 0U);
}

}  // namespace
