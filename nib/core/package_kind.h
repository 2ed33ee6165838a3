#pragma once

#include <optional>
#include <string_view>

namespace nib {

// The kind of installer a marker text names: "DEB" deb, "RPM" rpm, "APP" appimage, "MSI" msi,
// "NSS" nsis. Any other text, of any length, names none; that is never an error.
std::optional<std::string_view> package_kind_from_marker(std::string_view marker);

}  // namespace nib
