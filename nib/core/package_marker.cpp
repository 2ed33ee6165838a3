#include "nib/core/package_marker.h"

#include "nib/core/package_kind.h"

// Keeps the marker in its own section and in the final executable even though nothing but
// bundle_type() refers to it. "retain" stops the linker's section garbage collection on ELF.
#if defined(__ELF__)
#define NIB_PACKAGE_MARKER_SECTION [[gnu::used, gnu::retain, gnu::section(".nibpkg")]]
#else
#define NIB_PACKAGE_MARKER_SECTION [[gnu::used, gnu::section(".nibpkg")]]
#endif

// clang's AddressSanitizer would pad the marker with a guard zone, growing its section past the
// layout the packaging step reads (gcc's leaves globals in named sections as they are).
#if defined(__clang__)
#define NIB_PACKAGE_MARKER_UNPADDED [[clang::no_sanitize("address")]]
#else
#define NIB_PACKAGE_MARKER_UNPADDED
#endif

namespace nib {

namespace {

// The text slot, in read-only data. A named array rather than a string literal, so the
// compiler never shares its bytes with an equal literal elsewhere.
constexpr char marker_text_slot[package_marker_text_capacity] = {'_', '_', '_'};
static_assert(package_marker_unpackaged_text.size() == 3);

NIB_PACKAGE_MARKER_SECTION NIB_PACKAGE_MARKER_UNPADDED PackageMarker package_marker{
    marker_text_slot, package_marker_unpackaged_text.size()};

}  // namespace

std::optional<std::string_view> bundle_type() {
  // The packaging step changes the file after the build, so the compiler must not fold the
  // values it saw when compiling: read them as it finds them at run time.
  const volatile PackageMarker& marker = package_marker;
  const char* text = marker.text;
  const std::uint64_t length = marker.length;
  if (length != 3) return std::nullopt;
  return package_kind_from_marker(std::string_view(text, 3));
}

}  // namespace nib
