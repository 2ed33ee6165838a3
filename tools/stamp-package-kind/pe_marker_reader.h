#pragma once

#include <cstdint>
#include <span>

#include "tools/stamp-package-kind/marker_location.h"

namespace stamp_package_kind {

bool is_pe(std::span<const std::uint8_t> file);

// Finds the marker in a 64-bit PE executable (PE32+): the section by its name, the record at
// the start of its raw data, and the file offset of the text its address points to (the
// address minus the image base gives the text's relative address, which one section's raw data
// holds). Throws std::runtime_error saying what is missing or malformed.
MarkerLocation locate_pe_marker(std::span<const std::uint8_t> file);

}  // namespace stamp_package_kind
