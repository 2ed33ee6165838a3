/*
 * Looks a marker up in a fixed table by exact, case-sensitive comparison, so "deb" names no kind.
 */
#include "nib/core/package_kind.h"

#include <array>
#include <utility>

namespace nib {

namespace {

constexpr std::size_t marker_length = 3;

constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kinds_by_marker{{
    {"DEB", "deb"},
    {"RPM", "rpm"},
    {"APP", "appimage"},
    {"MSI", "msi"},
    {"NSS", "nsis"},
}};

}  // namespace

std::optional<std::string_view> package_kind_from_marker(std::string_view marker) {
  // Table texts all have this length, so a new marker must keep to it or it would never match.
  if (marker.size() != marker_length) return std::nullopt;
  for (const auto& [text, kind] : kinds_by_marker) {
    if (marker == text) return kind;
  }
  return std::nullopt;
}

}  // namespace nib
