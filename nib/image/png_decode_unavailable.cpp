// The PNG decoder of builds without libpng (the Windows target has none yet).
#include "nib/image/image_decode.h"

namespace nib {

std::variant<RgbaImage, std::string> decode_png(std::span<const std::uint8_t> /*bytes*/) {
  return std::string("PNG images are not available on this platform");
}

}  // namespace nib
