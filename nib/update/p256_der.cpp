#include "nib/update/p256_der.h"

#include <algorithm>

namespace nib::update {
namespace {

// SEQUENCE { SEQUENCE { OID ecPublicKey, OID prime256v1 }, BIT STRING (0 unused bits, 0x04 ...) }
constexpr std::array<std::uint8_t, 27> kP256KeyPrefix = {
    0x30, 0x59, 0x30, 0x13, 0x06, 0x07, 0x2a, 0x86, 0x48, 0xce, 0x3d, 0x02, 0x01, 0x06,
    0x08, 0x2a, 0x86, 0x48, 0xce, 0x3d, 0x03, 0x01, 0x07, 0x03, 0x42, 0x00, 0x04};

// Reads one INTEGER at `at` into 32 big-endian bytes and moves `at` past it.
bool read_integer(std::span<const std::uint8_t> der, std::size_t& at, std::uint8_t* out) {
  if (at + 2 > der.size() || der[at] != 0x02) {
    return false;
  }
  const std::size_t length = der[at + 1];
  at += 2;
  if (length == 0 || length > 33 || at + length > der.size()) {
    return false;
  }
  auto value = der.subspan(at, length);
  at += length;
  if ((value[0] & 0x80U) != 0) {
    return false;  // negative
  }
  if (value[0] == 0) {
    // A leading zero only where the next byte would otherwise read as negative (zero itself is
    // never a valid r or s).
    if (value.size() == 1 || (value[1] & 0x80U) == 0) {
      return false;
    }
    value = value.subspan(1);
  }
  if (value.size() > 32) {
    return false;
  }
  std::fill_n(out, 32 - value.size(), 0);
  std::copy(value.begin(), value.end(), out + (32 - value.size()));
  return true;
}

}  // namespace

std::optional<std::array<std::uint8_t, 64>> p256_public_point(std::span<const std::uint8_t> der) {
  if (der.size() != kP256KeyPrefix.size() + 64 ||
      !std::equal(kP256KeyPrefix.begin(), kP256KeyPrefix.end(), der.begin())) {
    return std::nullopt;
  }
  std::array<std::uint8_t, 64> point{};
  std::copy(der.begin() + kP256KeyPrefix.size(), der.end(), point.begin());
  return point;
}

std::optional<std::array<std::uint8_t, 64>> p256_raw_signature(
    std::span<const std::uint8_t> der_signature) {
  // The sequence of two integers of at most 33 bytes each is short enough for a one-byte length.
  if (der_signature.size() < 2 || der_signature[0] != 0x30 ||
      der_signature[1] != der_signature.size() - 2) {
    return std::nullopt;
  }
  std::array<std::uint8_t, 64> raw{};
  std::size_t at = 2;
  if (!read_integer(der_signature, at, raw.data()) ||
      !read_integer(der_signature, at, raw.data() + 32) || at != der_signature.size()) {
    return std::nullopt;
  }
  return raw;
}

}  // namespace nib::update
