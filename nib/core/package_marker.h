#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace nib {

// The package-kind marker tells which kind of installer the executable was shipped in. It is a
// data section of its own (initialised, readable, writable) holding exactly one PackageMarker:
// the address of the marker text, which lies in read-only data, and the text's length. The
// address is an ordinary pointer, so the loader's relocations keep it valid wherever the
// executable is loaded.
//
// The packaging step (tools/stamp-package-kind) finds the section by its name in the built
// file, follows the address to the text and overwrites the text and the length in place. The
// text has room for package_marker_text_capacity bytes; an executable fresh from the build
// carries package_marker_unpackaged_text, which names no package kind.
inline constexpr std::string_view package_marker_section_name = ".nibpkg";
inline constexpr std::size_t package_marker_text_capacity = 8;
inline constexpr std::string_view package_marker_unpackaged_text = "___";

struct PackageMarker {
  const char* text;
  std::uint64_t length;
};

static_assert(sizeof(void*) == 8, "the marker record is laid out for 64-bit executables");
static_assert(sizeof(PackageMarker) == 16);
static_assert(package_marker_section_name.size() <= 8, "section names are at most 8 bytes");

// The package kind that this executable's marker names ("deb", "nsis", ...), or none.
std::optional<std::string_view> bundle_type();

}  // namespace nib
