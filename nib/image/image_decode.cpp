/*
 * Tells a picture file's kind from its first bytes and hands the data to the decoder for that
 * kind. A PNG file is decoded whole, while an ICO file is first narrowed to one directory entry,
 * whose own data is then decoded as PNG or as a bitmap.
 */
#include "nib/image/image_decode.h"

#include "nib/image/ico_bitmap.h"
#include "nib/image/ico_directory.h"

namespace nib {
namespace {

bool is_ico(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 4 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 1 && bytes[3] == 0;
}

// The larger picture, then the PNG-coded one, then the deeper one.
bool better_picture(const IcoEntry& entry, const IcoEntry& best) {
  // The sides are widened to 64 bits before multiplying, so a large area cannot wrap and lose to a
  // small one.
  const std::uint64_t area = std::uint64_t{entry.width} * entry.height;
  const std::uint64_t best_area = std::uint64_t{best.width} * best.height;
  if (area != best_area) {
    return area > best_area;
  }
  if (entry.png != best.png) {
    return entry.png;
  }
  return entry.bit_count > best.bit_count;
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
  const IcoEntry* best = &entries->front();
  // An entry that equals the best one in all three respects does not displace it, so the earlier
  // one wins.
  for (const IcoEntry& entry : *entries) {
    if (better_picture(entry, *best)) {
      best = &entry;
    }
  }
  return best->png ? decode_png(best->data) : decode_ico_bitmap(best->data);
}

}  // namespace nib
