/*
 * Tests the image commands by calling their group with JSON arguments and reading back the answer
 * or the error text. Pictures are built in memory: pixels from sample_rgba() go through
 * encode_png(), and ico_of() wraps payloads in an icon file. The fixture joins the image group and
 * the resource group through one table, so an image made by one can be closed by the other. A
 * creating call answers a resource id, and later calls have to pass that id from the same web
 * view.
 */
#include "nib/shell/groups/image/image_commands.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "nib/shell/groups/resources/resources_commands.h"

namespace nib {
namespace {

using nlohmann::json;

// A 3 x 2 picture, every pixel different, with partial transparency.
std::vector<std::uint8_t> sample_rgba() {
  std::vector<std::uint8_t> rgba;
  for (std::uint8_t i = 0; i < 6; ++i) {
    rgba.insert(rgba.end(), {static_cast<std::uint8_t>(i * 40), static_cast<std::uint8_t>(255 - i),
                             7, static_cast<std::uint8_t>(i == 2 ? 128 : 255)});
  }
  return rgba;
}

// Uses libpng's simplified API in two passes: a null buffer makes the first call report the size
// needed, and the second writes into a vector of that size. A row stride of 0 lets libpng derive
// it from the width.
std::vector<std::uint8_t> encode_png(const std::vector<std::uint8_t>& rgba, std::uint32_t width,
                                     std::uint32_t height) {
  png_image image;
  // libpng requires the structure's opaque pointer to be null before use.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  EXPECT_NE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr), 0);
  std::vector<std::uint8_t> bytes(size);
  EXPECT_NE(png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr), 0);
  bytes.resize(size);
  return bytes;
}

// An ICO file with one entry per payload, each claiming `side` x `side`.
std::vector<std::uint8_t> ico_of(const std::vector<std::vector<std::uint8_t>>& payloads,
                                 std::uint8_t side) {
  std::vector<std::uint8_t> file{0, 0, 1, 0, static_cast<std::uint8_t>(payloads.size()), 0};
  // Payloads start after the 6-byte header and one 16-byte entry for each: with two of them the
  // first lies at 6 + 32 = 38.
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(payloads.size());
  for (const auto& payload : payloads) {
    const auto size = static_cast<std::uint32_t>(payload.size());
    file.insert(file.end(), {side, side, 0, 0, 1, 0, 32, 0});
    for (std::uint32_t value : {size, offset}) {
      for (int shift = 0; shift < 32; shift += 8) {
        file.push_back(static_cast<std::uint8_t>(value >> shift));
      }
    }
    offset += size;
  }
  for (const auto& payload : payloads) {
    file.insert(file.end(), payload.begin(), payload.end());
  }
  return file;
}

class ImageCommandsTest : public ::testing::Test {
 protected:
  CommandResult call(std::string_view command, const json& args, std::string_view from = "main") {
    CommandGroup& group = command == "close" ? static_cast<CommandGroup&>(resources_) : images_;
    return group.handle(command, args, CallContext{from, from, {}});
  }

  // Declared before the groups, which are constructed with it.
  ResourceTable table_;
  ImageCommands images_{table_};
  ResourcesCommands resources_{table_};
};

TEST_F(ImageCommandsTest, RgbaRoundTripAndResourceLifetime) {
  const auto rgba = sample_rgba();
  const CommandResult made = call("new", {{"rgba", rgba}, {"width", 3}, {"height", 2}});
  ASSERT_TRUE(made.ok()) << made.error();
  const auto rid = made.value().get<std::uint64_t>();
  EXPECT_EQ(call("rgba", {{"rid", rid}}).value(), json(rgba));
  EXPECT_EQ(call("size", {{"rid", rid}}).value(), (json{{"width", 3}, {"height", 2}}));

  // Another web view does not see it; closing it twice fails the second time.
  const std::string missing = "resource id " + std::to_string(rid) + " not found";
  EXPECT_EQ(call("size", {{"rid", rid}}, "other").error(), missing);
  EXPECT_TRUE(call("close", {{"rid", rid}}).ok());
  EXPECT_EQ(call("close", {{"rid", rid}}).error(), missing);
  EXPECT_EQ(call("rgba", {{"rid", rid}}).error(), missing);

  call("new", {{"rgba", rgba}, {"width", 3}, {"height", 2}}, "gone");
  EXPECT_EQ(table_.size("gone"), 1U);
  // Dropping a web view releases what it left open, here the image made without a close.
  table_.drop_webview("gone");
  EXPECT_EQ(table_.size("gone"), 0U);
}

TEST_F(ImageCommandsTest, EncodedPngAndIcoDecode) {
  const auto rgba = sample_rgba();
  const auto png = encode_png(rgba, 3, 2);
  // Forty bytes without a PNG signature. Placed first in the icon, they have to be passed over for
  // the PNG, whose 3 x 2 pixels count rather than the 3 x 3 claimed by the entry.
  const std::vector<std::uint8_t> bmp_like(40, 0x28);
  for (const auto& bytes : {png, ico_of({bmp_like, png}, 3)}) {
    const CommandResult made = call("from_bytes", {{"bytes", bytes}});
    ASSERT_TRUE(made.ok()) << made.error();
    EXPECT_EQ(call("rgba", {{"rid", made.value()}}).value(), json(rgba));
  }

  const CommandResult icon =
      call("from_path", {{"path", std::string(QM_SOURCE_DIR) + "/icons/icon.ico"}});
  ASSERT_TRUE(icon.ok()) << icon.error();
  // The 256 x 256 picture has to be chosen although the file holds a 32 x 32 one too.
  EXPECT_EQ(call("size", {{"rid", icon.value()}}).value(), (json{{"width", 256}, {"height", 256}}));
}

TEST_F(ImageCommandsTest, DamagedAndHostileInputsAreErrors) {
  const auto png = encode_png(sample_rgba(), 3, 2);
  // The 30-byte cut ends inside the header chunk's checksum, as the signature takes 8 bytes and
  // that chunk 25. Dropping 13 bytes removes the 12-byte end chunk and the last byte of the
  // checksum before it.
  std::vector<std::vector<std::uint8_t>> inputs = {
      {},
      {0x89, 'P', 'N', 'G'},
      std::vector<std::uint8_t>(png.begin(), png.begin() + 30),
      std::vector<std::uint8_t>(png.begin(), png.end() - 13),
      {'G', 'I', 'F', '8', '9', 'a'},
      ico_of({std::vector<std::uint8_t>(40, 0x28)}, 16),  // BMP entry only
      {0, 0, 1, 0, 200, 0},                               // entries beyond the end
  };
  auto corrupt = png;
  // Byte 20 is the top byte of the height, after 8 signature bytes, 8 of chunk length and type,
  // and 4 of width.
  corrupt[20] ^= 0xFF;  // the header chunk's checksum no longer matches
  inputs.push_back(corrupt);
  auto pointing_out = ico_of({png}, 3);
  // Byte 18 is the low byte of the first entry's offset, at 6 + 12; the change turns 22 into 255.
  pointing_out[18] = 0xFF;  // offset beyond the file
  inputs.push_back(pointing_out);
  for (const auto& bytes : inputs) {
    const CommandResult result = call("from_bytes", {{"bytes", bytes}});
    EXPECT_FALSE(result.ok()) << json(bytes).dump();
  }
  // A refused input must leave nothing behind in the table.
  EXPECT_EQ(table_.size("main"), 0U);
}

TEST_F(ImageCommandsTest, BadArguments) {
  // The empty 0 x 0 image has exactly the bytes its size needs, so it is the minimum size that
  // refuses it. The value 256 is one past a byte's range.
  const std::pair<std::pair<const char*, json>, const char*> cases[] = {
      {{"new", {{"rgba", {1, 2, 3}}, {"width", 1}, {"height", 1}}},
       "the RGBA data holds 3 bytes; a 1 x 1 image needs 4"},
      {{"new", {{"rgba", json::array()}, {"width", 0}, {"height", 0}}},
       "an image needs a width and a height of at least 1"},
      {{"new", {{"rgba", {256}}, {"width", 1}, {"height", 1}}},
       "invalid args for command plugin:image|new: argument `rgba` must be an array of bytes "
       "(whole numbers from 0 to 255)"},
      {{"new", {{"rgba", json::array()}, {"width", 1.5}, {"height", 1}}},
       "invalid args for command plugin:image|new: argument `width` must be a whole number from 0 "
       "to 32768"},
      {{"from_bytes", json::object()},
       "invalid args for command plugin:image|from_bytes: missing required argument `bytes`"},
      {{"from_path", {{"path", "/nonexistent/x.png"}}},
       "cannot read /nonexistent/x.png: No such file or directory"},
      {{"size", {{"rid", 99}}}, "resource id 99 not found"},
      {{"from_bytes", {{"bytes", {1, 2}}}}, "the image is neither PNG nor ICO"},
  };
  for (const auto& [call_args, error] : cases) {
    const CommandResult result = call(call_args.first, call_args.second);
    ASSERT_FALSE(result.ok()) << call_args.first;
    EXPECT_EQ(result.error(), error);
  }
}

}  // namespace
}  // namespace nib
