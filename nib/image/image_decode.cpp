#include "nib/image/image_decode.h"

#include "nib/image/ico_directory.h"

namespace nib {
namespace {

bool is_ico(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 4 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 1 && bytes[3] == 0;
}

}  // namespace

std::variant<RgbaImage, std::string> decode_image(std::span<const std::uint8_t> bytes) {
  if (has_png_signature(bytes)) {
    return decode_png(bytes);
  }
  if (!is_ico(bytes)) {
    return std::string("the image is neither PNG nor ICO");
  }
  const auto entries = read_ico_directory(bytes);
  if (!entries) {
    return std::string("the ICO image's directory is damaged");
  }
  const IcoEntry* best = nullptr;
  for (const IcoEntry& entry : *entries) {
    if (entry.png && (best == nullptr || entry.width * entry.height > best->width * best->height)) {
      best = &entry;
    }
  }
  if (best == nullptr) {
    return std::string("the ICO image has no PNG-coded picture (BMP-coded ones are not supported)");
  }
  return decode_png(best->data);
}

}  // namespace nib
