/*
 * Turns one BMP-coded icon picture into RGBA pixels in two passes. The header is checked first;
 * then the offsets of palette, colour rows and mask are laid end to end in 64 bits and compared
 * with the length of the data, so the pixel loops need no bounds checks beyond the one on palette
 * indices. The first pass writes the colours and notes whether any alpha is set, and the second
 * applies the mask where alpha has not settled the transparency.
 */
#include "nib/image/ico_bitmap.h"

#include <cstddef>

namespace nib {
namespace {

constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::uint32_t kUncompressed = 0;
constexpr std::uint32_t kBitFields = 3;  // 32-bit pictures in the standard channel order

// Reads little-endian; the caller makes sure that four bytes are there.
std::uint32_t read_u32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} | (std::uint32_t{bytes[at + 1]} << 8U) |
         (std::uint32_t{bytes[at + 2]} << 16U) | (std::uint32_t{bytes[at + 3]} << 24U);
}

std::uint16_t read_u16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8U));
}

std::string damaged() {
  return "the ICO image's bitmap is damaged";
}

// Bytes of one row of `width` pixels of `bits` each, padded to four bytes.
std::uint64_t row_bytes(std::uint64_t width, std::uint32_t bits) {
  // Five pixels of 24 bits are 120 bits: (120 + 31) / 32 is 4 words, so 16 bytes hold 15 bytes of
  // colour.
  return (width * bits + 31) / 32 * 4;
}

}  // namespace

std::variant<RgbaImage, std::string> decode_ico_bitmap(std::span<const std::uint8_t> data) {
  if (data.size() < kInfoHeaderSize) {
    return damaged();
  }
  const std::uint32_t header_size = read_u32(data, 0);
  const auto width = static_cast<std::int32_t>(read_u32(data, 4));
  // The height counts the colour rows and the mask rows together, so 64 stands for a picture 32
  // rows high, and an odd value cannot be right.
  const auto doubled_height = static_cast<std::int32_t>(read_u32(data, 8));
  const std::uint32_t bits = read_u16(data, 14);
  const std::uint32_t compression = read_u32(data, 16);
  std::uint32_t colours = read_u32(data, 32);
  if (header_size < kInfoHeaderSize || header_size > data.size() || width <= 0 ||
      doubled_height <= 0 || doubled_height % 2 != 0) {
    return damaged();
  }
  if (!(bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32) ||
      !(compression == kUncompressed || (compression == kBitFields && bits == 32))) {
    return std::string("the ICO image's bitmap is of a kind this program does not read");
  }
  const auto w = static_cast<std::uint32_t>(width);
  const auto h = static_cast<std::uint32_t>(doubled_height / 2);
  // Checked before the pixel buffer is allocated, with the product taken in 64 bits so that it
  // cannot wrap.
  if (w > kMaxImageSide || h > kMaxImageSide || std::uint64_t{w} * h > kMaxImagePixels) {
    return std::string("the image is larger than this program accepts");
  }
  std::size_t at = header_size;
  if (compression == kBitFields && header_size == kInfoHeaderSize) {
    at += 12;  // the three channel masks follow a short header
  }
  if (bits <= 8) {
    const std::uint32_t most = 1U << bits;
    // Zero means a full palette, such as 16 entries at 4 bits. A larger count than the pixels can
    // index is cut to that number.
    colours = colours == 0 || colours > most ? most : colours;
  } else {
    colours = 0;
  }
  const std::uint64_t palette_at = at;
  const std::uint64_t pixels_at = palette_at + std::uint64_t{colours} * 4;
  const std::uint64_t colour_row = row_bytes(w, bits);
  const std::uint64_t mask_at = pixels_at + colour_row * h;
  const std::uint64_t mask_row = row_bytes(w, 1);
  // The mask begins where the colour rows end, so this one comparison covers the palette and every
  // colour row.
  if (mask_at > data.size()) {
    return damaged();
  }
  // Some writers leave the mask out of 32-bit pictures; their alpha is all there is then.
  const bool has_mask = mask_at + mask_row * h <= data.size();
  if (!has_mask && bits != 32) {
    return damaged();
  }

  RgbaImage image;
  image.width = w;
  image.height = h;
  image.rgba.resize(std::size_t{w} * h * 4);
  bool any_alpha = false;
  for (std::uint32_t y = 0; y < h; ++y) {
    const std::size_t row = pixels_at + colour_row * (h - 1 - y);  // rows are stored bottom-up
    std::uint8_t* out = image.rgba.data() + std::size_t{y} * w * 4;
    for (std::uint32_t x = 0; x < w; ++x, out += 4) {
      if (bits == 32 || bits == 24) {
        const std::size_t pixel = row + std::size_t{x} * (bits / 8);
        // Pixels are stored blue, green, red, and the output wants red first.
        out[0] = data[pixel + 2];
        out[1] = data[pixel + 1];
        out[2] = data[pixel];
        out[3] = bits == 32 ? data[pixel + 3] : std::uint8_t{255};
        any_alpha = any_alpha || (bits == 32 && out[3] != 0);
        continue;
      }
      const std::size_t bit = std::size_t{x} * bits;
      // The leftmost pixel sits in the highest bits. At 4 bits, pixel 2 starts at bit 8, giving
      // byte 1 and shift 4; pixel 3 starts at bit 12, giving the same byte and shift 0.
      const auto shift = static_cast<unsigned>(8 - bits - bit % 8);
      const unsigned index = (unsigned{data[row + bit / 8]} >> shift) & ((1U << bits) - 1U);
      // A palette may be shorter than the pixels allow: with 10 entries, index 12 would take its
      // colour from the pixel data.
      if (index >= colours) {
        return damaged();
      }
      const std::size_t entry = palette_at + std::size_t{index} * 4;
      out[0] = data[entry + 2];
      out[1] = data[entry + 1];
      out[2] = data[entry];
      out[3] = 255;
    }
  }
  if (has_mask && !(bits == 32 && any_alpha)) {
    for (std::uint32_t y = 0; y < h; ++y) {
      const std::size_t row = mask_at + mask_row * (h - 1 - y);
      for (std::uint32_t x = 0; x < w; ++x) {
        if (((unsigned{data[row + x / 8]} >> (7U - x % 8)) & 1U) != 0) {
          image.rgba[(std::size_t{y} * w + x) * 4 + 3] = 0;
        } else if (bits == 32) {
          // A 32-bit picture gets here only when all its alpha is zero, so pixels the mask leaves
          // clear must be made opaque. Lower depths already have 255.
          image.rgba[(std::size_t{y} * w + x) * 4 + 3] = 255;
        }
      }
    }
  }
  return image;
}

}  // namespace nib
