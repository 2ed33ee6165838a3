/*
 * Reads the table at the front of an icon file and checks it before handing out any picture. A
 * single bad entry rejects the whole file, so a returned list is never empty or partial. The
 * entries point into the caller's bytes, which must outlive them.
 */
#include "nib/image/ico_directory.h"

#include <algorithm>
#include <array>

namespace nib {
namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kEntrySize = 16;

// Works from the last byte down: 0x34, 0x12 gives 0x12 first, then 0x1234.
std::uint32_t little_endian(std::span<const std::uint8_t> bytes) {
  std::uint32_t value = 0;
  for (std::size_t i = bytes.size(); i > 0; --i) {
    value = (value << 8U) | bytes[i - 1];
  }
  return value;
}

}  // namespace

bool has_png_signature(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= kPngSignature.size() &&
         std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin());
}

std::optional<std::vector<IcoEntry>> read_ico_directory(std::span<const std::uint8_t> file) {
  if (file.size() < kHeaderSize || little_endian(file.subspan(0, 2)) != 0 ||
      little_endian(file.subspan(2, 2)) != 1) {
    return std::nullopt;
  }
  const std::size_t count = little_endian(file.subspan(4, 2));
  // Two entries need 6 + 2 * 16 = 38 bytes.
  if (count == 0 || file.size() < kHeaderSize + count * kEntrySize) {
    return std::nullopt;
  }
  std::vector<IcoEntry> entries;
  for (std::size_t i = 0; i < count; ++i) {
    const auto entry = file.subspan(kHeaderSize + i * kEntrySize, kEntrySize);
    const std::uint64_t size = little_endian(entry.subspan(8, 4));
    const std::uint64_t offset = little_endian(entry.subspan(12, 4));
    // The offset is tested first so that the subtraction cannot wrap below zero.
    if (size == 0 || offset > file.size() || size > file.size() - offset) {
      return std::nullopt;
    }
    IcoEntry picture;
    picture.width = entry[0] == 0 ? 256 : entry[0];
    picture.height = entry[1] == 0 ? 256 : entry[1];
    picture.bit_count = little_endian(entry.subspan(6, 2));
    picture.data = file.subspan(offset, size);
    // The kind is told from the data itself, as the code takes no format from the entry.
    picture.png = has_png_signature(picture.data);
    entries.push_back(picture);
  }
  return entries;
}

}  // namespace nib
