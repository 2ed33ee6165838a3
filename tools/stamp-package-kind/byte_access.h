#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace stamp_package_kind {

// Little-endian reads and writes at file offsets, refusing any that would run past the end.
// Executable headers come from files we did not write, so every offset is checked.

inline void require_range(std::size_t size, std::uint64_t offset, std::uint64_t length,
                          const char* what) {
  if (offset > size || length > size - offset) {
    throw std::runtime_error(std::string(what) + " at offset " + std::to_string(offset) +
                             " runs past the end of the file (" + std::to_string(size) + " bytes)");
  }
}

template <typename Unsigned>
Unsigned read_le(std::span<const std::uint8_t> bytes, std::uint64_t offset, const char* what) {
  require_range(bytes.size(), offset, sizeof(Unsigned), what);
  Unsigned value = 0;
  for (std::size_t i = sizeof(Unsigned); i-- > 0;) {
    value = static_cast<Unsigned>((value << 8U) | bytes[static_cast<std::size_t>(offset) + i]);
  }
  return value;
}

template <typename Unsigned>
void write_le(std::span<std::uint8_t> bytes, std::uint64_t offset, Unsigned value,
              const char* what) {
  require_range(bytes.size(), offset, sizeof(Unsigned), what);
  for (std::size_t i = 0; i < sizeof(Unsigned); ++i) {
    bytes[static_cast<std::size_t>(offset) + i] = static_cast<std::uint8_t>(value & 0xFFU);
    value = static_cast<Unsigned>(value >> 8U);
  }
}

}  // namespace stamp_package_kind
