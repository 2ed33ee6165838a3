/*
 * Decodes PNG data with libpng's simplified API in two steps: the header first, then the pixels.
 * The size limits are tested in between, before memory for the pixels is allocated.
 */
#include <png.h>

#include <cstring>

#include "nib/image/image_decode.h"

namespace nib {
namespace {

std::string png_error(const png_image& image) {
  return std::string("the PNG image cannot be read: ") + image.message;
}

}  // namespace

std::variant<RgbaImage, std::string> decode_png(std::span<const std::uint8_t> bytes) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
    return png_error(image);
  }
  // Both limits matter: 32768 by 2048 is exactly 67108864 pixels and passes, while 32768 by 32768
  // passes the side test but not the area test.
  if (image.width == 0 || image.height == 0 || image.width > kMaxImageSide ||
      image.height > kMaxImageSide || std::uint64_t{image.width} * image.height > kMaxImagePixels) {
    png_image_free(&image);
    return std::string("the image is larger than this program accepts");
  }
  // Set before PNG_IMAGE_SIZE, which depends on it: a 2 by 3 picture now needs 24 bytes.
  image.format = PNG_FORMAT_RGBA;
  RgbaImage decoded;
  decoded.width = image.width;
  decoded.height = image.height;
  decoded.rgba.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, decoded.rgba.data(), 0, nullptr) == 0) {
    std::string error = png_error(image);
    png_image_free(&image);
    return error;
  }
  return decoded;
}

}  // namespace nib
