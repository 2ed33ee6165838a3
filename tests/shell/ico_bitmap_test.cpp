// BMP-coded pictures of ICO files: every depth, the transparency mask, and damaged bitmaps.
#include "nib/image/ico_bitmap.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "nib/image/ico_directory.h"
#include "nib/image/image_decode.h"

namespace nib {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the value low byte first, as BMP fields are stored. The cast keeps the lowest eight bits
// of the shifted value, so 40 becomes the bytes 28 00 00 00 in hex.
void put32(Bytes& out, std::uint32_t value) {
  for (unsigned shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<std::uint8_t>(value >> shift));
  }
}

// A 2 x 2 bitmap. `pixels` are top row first: palette indexes, or 0xAARRGGBB for 24 and 32 bits.
struct Bitmap {
  std::uint32_t bits = 32;
  std::vector<std::uint32_t> palette;  // 0x00RRGGBB
  std::array<std::uint32_t, 4> pixels{};
  // True marks a transparent pixel, in the order of `pixels`; encode() turns it into the mask's
  // bits.
  std::array<bool, 4> masked{};
  // False leaves out the mask rows, while the header's height stays 4.
  bool with_mask = true;
  // Goes into the header unchanged; the rows are written uncompressed whatever it says.
  std::uint32_t compression = 0;

  // Builds the bitmap as an ICO entry holds it, without the BMP file header: a 40-byte info
  // header, the palette, the colour rows, then the mask rows.
  Bytes encode() const {
    Bytes out;
    put32(out, 40);
    put32(out, 2);
    put32(out, 4);  // the colour rows and the mask counted together
    out.insert(out.end(), {1, 0, static_cast<std::uint8_t>(bits), 0});
    put32(out, compression);
    for (int i = 0; i < 3; ++i) put32(out, 0);  // image size, resolution
    put32(out, static_cast<std::uint32_t>(palette.size()));
    put32(out, 0);
    // Low byte first turns 0x00RRGGBB into blue, green, red, zero, the order of a BMP palette
    // entry.
    for (std::uint32_t colour : palette) put32(out, colour);
    for (std::size_t y = 2; y-- > 0;) {  // bottom-up
      Bytes row;
      if (bits >= 24) {
        for (std::size_t x = 0; x < 2; ++x) {
          const std::uint32_t p = pixels[y * 2 + x];
          row.insert(row.end(), {static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 8),
                                 static_cast<std::uint8_t>(p >> 16)});
          if (bits == 32) row.push_back(static_cast<std::uint8_t>(p >> 24));
        }
      } else if (bits == 8) {
        row = {static_cast<std::uint8_t>(pixels[y * 2]),
               static_cast<std::uint8_t>(pixels[y * 2 + 1])};
      } else {  // both pixels in one byte, from the top bit down
        std::uint32_t packed = 0;
        for (std::size_t x = 0; x < 2; ++x) {
          packed = (packed << bits) | pixels[y * 2 + x];
        }
        // Moves the pixels to the top of the byte. At 1 bit, pixels 1 and 0 pack to binary 10 and
        // shift by 6 to 0x80; at 4 bits the shift is 0 and pixels 1 and 3 stay 0x13.
        row.push_back(static_cast<std::uint8_t>(packed << (8 - 2 * bits)));
      }
      // Rows are padded to a multiple of four bytes: the 6 bytes of a 24-bit row become 8, a
      // single packed byte becomes 4.
      row.resize((row.size() + 3) / 4 * 4, 0);
      out.insert(out.end(), row.begin(), row.end());
    }
    if (with_mask) {
      for (std::size_t y = 2; y-- > 0;) {
        const std::size_t at = y * 2;
        // One bit per pixel from the top bit down, set for transparent; three zero bytes fill the
        // four-byte row.
        out.insert(out.end(), {static_cast<std::uint8_t>((masked[at] ? 0x80 : 0) |
                                                         (masked[at + 1] ? 0x40 : 0)),
                               0, 0, 0});
      }
    }
    return out;
  }
};

// Reorders 0xAARRGGBB into red, green, blue, alpha bytes, so that 0x80102030 becomes 10 20 30 80.
Bytes rgba_of(std::array<std::uint32_t, 4> argb) {
  Bytes out;
  for (std::uint32_t p : argb) {
    out.insert(out.end(), {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                           static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 24)});
  }
  return out;
}

TEST(IcoBitmap, EveryDepthWithItsMask) {
  const std::vector<std::uint32_t> palette{0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  struct Case {
    const char* what;
    Bitmap bitmap;
    std::array<std::uint32_t, 4> expected;  // 0xAARRGGBB, top row first
  };
  // A masked pixel keeps its colour and gets alpha 0, as 0x00405060 shows. With 32 bits the mask
  // counts in the row whose alpha bytes are all zero, and is ignored in the row that has nonzero
  // ones.
  const Case cases[] = {
      {"32 bits with alpha (the mask is ignored)",
       {32, {}, {0x80102030, 0xFF405060, 0x00000000, 0x01FFFFFF}, {true, true, true, true}},
       {0x80102030, 0xFF405060, 0x00000000, 0x01FFFFFF}},
      {"32 bits without alpha: the mask decides",
       {32, {}, {0x00102030, 0x00405060, 0x00708090, 0}, {false, true, false, true}},
       {0xFF102030, 0x00405060, 0xFF708090, 0x00000000}},
      {"32 bits without a mask",
       {32, {}, {0x80102030, 0xFF405060, 0, 0}, {}, false},
       {0x80102030, 0xFF405060, 0, 0}},
      {"24 bits",
       {24, {}, {0x102030, 0x405060, 0x708090, 0xA0B0C0}, {true, false, false, false}},
       {0x00102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0}},
      {"8 bits",
       {8, palette, {3, 2, 1, 0}, {false, false, false, true}},
       {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0x00000000}},
      {"4 bits", {4, palette, {1, 3, 2, 1}, {}}, {0xFFFF0000, 0xFF0000FF, 0xFF00FF00, 0xFFFF0000}},
      {"1 bit",
       {1, {0x000000, 0xFFFFFF}, {1, 0, 0, 1}, {false, false, true, false}},
       {0xFFFFFFFF, 0xFF000000, 0x00000000, 0xFFFFFFFF}},
  };
  for (const Case& c : cases) {
    const auto decoded = decode_ico_bitmap(c.bitmap.encode());
    ASSERT_TRUE(std::holds_alternative<RgbaImage>(decoded))
        << c.what << ": " << std::get<std::string>(decoded);
    const auto& image = std::get<RgbaImage>(decoded);
    EXPECT_EQ(image.width, 2U) << c.what;
    EXPECT_EQ(image.height, 2U) << c.what;
    EXPECT_EQ(image.rgba, rgba_of(c.expected)) << c.what;
  }
}

TEST(IcoBitmap, DamagedOrUnreadBitmapsAreErrors) {
  const std::vector<std::uint32_t> two_colours{0, 0xFFFFFF};
  Bitmap rle;
  rle.bits = 8;
  rle.compression = 1;
  // Index 5 fits in four bits but lies past the two-colour palette.
  const Bitmap bad_index{4, two_colours, {1, 5, 0, 0}, {}};
  // With no alpha bytes the mask is required, unlike in the 32-bit case without a mask above.
  const Bitmap no_mask{24, {}, {1, 2, 3, 4}, {}, false};
  Bytes truncated = Bitmap{}.encode();
  // The full bitmap has 40 + 16 + 8 = 64 bytes, so this cut falls inside the colour rows.
  truncated.resize(50);
  Bytes huge = Bitmap{}.encode();
  // Byte 6 is the third byte of the width, so 0x10 there adds 16 x 65536 = 1048576. The data is
  // far too short for such rows as well, so the expected message requires the size limit to be
  // checked before the length.
  huge[6] = 0x10;  // a million pixels wide
  const std::pair<const char*, Bytes> cases[] = {
      {"the ICO image's bitmap is damaged", Bytes(39, 0)},
      {"the ICO image's bitmap is damaged", truncated},
      {"the ICO image's bitmap is damaged", bad_index.encode()},
      {"the ICO image's bitmap is damaged", no_mask.encode()},
      {"the ICO image's bitmap is of a kind this program does not read", rle.encode()},
      {"the image is larger than this program accepts", huge},
  };
  for (const auto& [error, bytes] : cases) {
    const auto decoded = decode_ico_bitmap(bytes);
    ASSERT_TRUE(std::holds_alternative<std::string>(decoded)) << error;
    EXPECT_EQ(std::get<std::string>(decoded), error);
  }
}

// Reads to the end of the file; one that cannot be opened gives an empty vector.
Bytes file_bytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// The program's own icon file holds the 32 x 32 picture as a bitmap; it is the same picture as
// icons/32x32.png.
TEST(IcoBitmap, TheIconFilesBitmapIsItsPngPicture) {
  const Bytes ico = file_bytes(std::string(QM_SOURCE_DIR) + "/icons/icon.ico");
  const auto entries = read_ico_directory(ico);
  ASSERT_TRUE(entries);
  // Points into `entries`, which has to outlive it; if several entries match, the last is taken.
  const IcoEntry* small = nullptr;
  for (const IcoEntry& entry : *entries) {
    if (!entry.png && entry.width == 32) small = &entry;
  }
  ASSERT_NE(small, nullptr);
  const auto from_bitmap = decode_ico_bitmap(small->data);
  const auto from_png = decode_image(file_bytes(std::string(QM_SOURCE_DIR) + "/icons/32x32.png"));
  ASSERT_TRUE(std::holds_alternative<RgbaImage>(from_bitmap));
  ASSERT_TRUE(std::holds_alternative<RgbaImage>(from_png));
  EXPECT_EQ(std::get<RgbaImage>(from_bitmap).rgba, std::get<RgbaImage>(from_png).rgba);
}

}  // namespace
}  // namespace nib
