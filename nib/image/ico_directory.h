#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nib {

// Whether the bytes start with the eight-byte PNG signature.
bool has_png_signature(std::span<const std::uint8_t> bytes);

// One picture of an ICO file as its directory describes it.
struct IcoEntry {
  std::uint32_t width = 0;             // 256 where the directory says 0
  std::uint32_t height = 0;            // likewise
  std::uint32_t bit_count = 0;         // bits per pixel as the directory gives them
  std::span<const std::uint8_t> data;  // inside the file; checked to lie within it
  bool png = false;                    // the data starts with the PNG signature (otherwise a BMP)
};

// The entries of an ICO file ("reserved 0, type 1, count" and 16-byte entries); nothing when the
// header is not an icon's or an entry points outside the file.
std::optional<std::vector<IcoEntry>> read_ico_directory(std::span<const std::uint8_t> file);

}  // namespace nib
