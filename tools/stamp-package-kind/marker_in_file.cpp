/*
 * Reads or replaces the package-kind text inside an executable held in memory. The file's leading
 * bytes choose the ELF or PE reader, which returns two file offsets, and from there both formats
 * share one path. Stamping works on a copy, reads it back through the same lookup and touches the
 * caller's bytes only if the text survives.
 */
#include "tools/stamp-package-kind/marker_in_file.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "nib/core/package_marker.h"
#include "tools/stamp-package-kind/byte_access.h"
#include "tools/stamp-package-kind/elf_marker_reader.h"
#include "tools/stamp-package-kind/pe_marker_reader.h"

namespace stamp_package_kind {

namespace {

constexpr std::uint64_t text_capacity = nib::package_marker_text_capacity;

}  // namespace

MarkerLocation locate_marker(std::span<const std::uint8_t> file) {
  if (is_elf(file)) return locate_elf_marker(file);
  if (is_pe(file)) return locate_pe_marker(file);
  throw std::runtime_error("not an executable of a known format (ELF or PE)");
}

std::string read_marker_text(std::span<const std::uint8_t> file) {
  const MarkerLocation location = locate_marker(file);
  const auto length = read_le<std::uint64_t>(file, location.length_offset, "marker length");
  // Zero is accepted and gives an empty text.
  if (length > text_capacity) {
    throw std::runtime_error("the marker's length " + std::to_string(length) +
                             " is larger than its text slot of " + std::to_string(text_capacity) +
                             " bytes");
  }
  require_range(file.size(), location.text_offset, length, "marker text");
  const auto* text = file.data() + location.text_offset;
  return {text, text + length};
}

void stamp_marker_text(std::span<std::uint8_t> file, std::string_view text) {
  if (text.size() > text_capacity) {
    throw std::invalid_argument("marker text '" + std::string(text) + "' is " +
                                std::to_string(text.size()) + " bytes; the marker has room for " +
                                std::to_string(text_capacity));
  }
  const MarkerLocation location = locate_marker(file);
  // The PE reader checks only where the text starts, so the whole slot is checked here, before the
  // loop indexes it directly.
  require_range(file.size(), location.text_offset, text_capacity, "marker text");
  // Stamped on a copy first: a marker whose text slot overlaps the file's headers or the marker
  // record itself (a damaged or crafted file) would otherwise leave a file in which the marker
  // can no longer be found or reads otherwise.
  std::vector<std::uint8_t> stamped(file.begin(), file.end());
  // Stamping "DEB" writes three letters, fills the rest of the slot with zeros and then stores the
  // length 3, so nothing of a longer earlier text remains.
  for (std::uint64_t i = 0; i < text_capacity; ++i) {
    stamped[location.text_offset + i] = i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0;
  }
  write_le<std::uint64_t>(stamped, location.length_offset, text.size(), "marker length");
  bool reads_back = false;
  try {
    reads_back = read_marker_text(stamped) == text;
  } catch (const std::runtime_error&) {
    // A marker that can no longer be located counts the same as one that reads back differently.
    reads_back = false;
  }
  if (!reads_back) {
    throw std::runtime_error(
        "the marker's text slot overlaps the file's headers or the marker "
        "itself; stamping would damage the file");
  }
  std::copy(stamped.begin(), stamped.end(), file.begin());
}

}  // namespace stamp_package_kind
