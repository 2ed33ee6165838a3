/*
 * Checks the table from three-letter package markers to kind names, where anything but an exact
 * match gives nullopt.
 */
#include "nib/core/package_kind.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace {

struct KindCase {
  std::string_view marker;
  std::optional<std::string_view> kind;
};

TEST(PackageKindFromMarker, MapsTheFiveMarkersAndNothingElse) {
  // Case and length both count. The explicit length keeps the NUL, giving a marker of the right
  // length that still matches nothing.
  const KindCase cases[] = {
      {"DEB", "deb"},        {"RPM", "rpm"},         {"APP", "appimage"},
      {"MSI", "msi"},        {"NSS", "nsis"},        {"___", std::nullopt},
      {"deb", std::nullopt}, {"NSI", std::nullopt},  {"", std::nullopt},
      {"DE", std::nullopt},  {"DEBX", std::nullopt}, {std::string_view("DE\0", 3), std::nullopt},
  };
  for (const auto& [marker, kind] : cases) {
    EXPECT_EQ(nib::package_kind_from_marker(marker), kind) << "marker '" << marker << "'";
  }
}

}  // namespace
