#pragma once

#include <cstdint>
#include <span>

#include "tools/stamp-package-kind/marker_location.h"

namespace stamp_package_kind {

bool is_elf(std::span<const std::uint8_t> file);

// Finds the marker in a 64-bit little-endian ELF executable: the section by its name, the
// record in it, and the file offset of the text its address points to. Throws
// std::runtime_error saying what is missing or malformed.
MarkerLocation locate_elf_marker(std::span<const std::uint8_t> file);

}  // namespace stamp_package_kind
