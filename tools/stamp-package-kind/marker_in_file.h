#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "tools/stamp-package-kind/marker_location.h"

namespace stamp_package_kind {

// Finds the package-kind marker in an executable file held in memory, whatever its format.
// Throws std::runtime_error when the format is not supported or the marker is missing.
MarkerLocation locate_marker(std::span<const std::uint8_t> file);

// The marker text the file carries now.
std::string read_marker_text(std::span<const std::uint8_t> file);

// Writes text and its length into the marker; the rest of the text slot is zeroed. Throws
// std::invalid_argument when the text does not fit the slot, and std::runtime_error when the
// marker cannot be found or stamping would damage the file; the file is unchanged then.
void stamp_marker_text(std::span<std::uint8_t> file, std::string_view text);

}  // namespace stamp_package_kind
