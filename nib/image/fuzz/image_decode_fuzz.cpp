// Feeds arbitrary bytes to the image decoder: it must answer an image whose pixel buffer matches
// its size, or an error, and never crash.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <variant>

#include "nib/image/image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto decoded = nib::decode_image(std::span<const std::uint8_t>(data, size));
  if (const auto* image = std::get_if<nib::RgbaImage>(&decoded)) {
    if (image->rgba.size() != std::size_t{image->width} * image->height * 4) {
      std::abort();
    }
  }
  return 0;
}
