/*
 * Pins the values that the program's configuration functions return. The main window is compared
 * as a whole with a table typed by hand, the rest value by value, so a deliberate change to the
 * configuration has to be made here as well.
 */
#include "config/app_configuration.h"

#include <gtest/gtest.h>

#include "config/package_identity.h"
#include "tests/config/typed_window_definitions.h"

namespace {

TEST(AppConfiguration, MainWindowHasEveryValueOfTheTypedTable) {
  nib::AppConfiguration config = quillmere::make_configuration();
  // This has to stop the test on failure, because front() on an empty vector is undefined.
  ASSERT_EQ(config.app.windows.size(), 1u);
  EXPECT_EQ(config.app.windows.front(), typed_windows::main_window());
}

TEST(AppConfiguration, IdentityBuildAndPackagingValues) {
  nib::AppConfiguration config = quillmere::make_configuration();
  EXPECT_EQ(config.identity.product_name, "quillmere");
  EXPECT_EQ(config.identity.version, "0.1.0");
  EXPECT_EQ(config.identity.identifier, "com.quillmere.app");
  // Optional values must be unset, which is not the same as holding an empty string.
  EXPECT_FALSE(config.identity.schema.has_value());
  EXPECT_FALSE(config.identity.main_binary_name.has_value());

  EXPECT_FALSE(config.app.with_global_api);
  EXPECT_FALSE(config.app.tray_icon.has_value());
  EXPECT_FALSE(config.app.security.csp.has_value());
  EXPECT_FALSE(config.app.security.freeze_prototype);
  EXPECT_FALSE(config.app.security.asset_protocol.enable);
  EXPECT_TRUE(config.app.security.capabilities.empty());

  EXPECT_EQ(config.build.dev_url.scheme(), "http");
  EXPECT_EQ(config.build.dev_url.host(), "localhost");
  EXPECT_EQ(config.build.dev_url.port_number(), 1420);
  EXPECT_EQ(config.build.dev_url.path(), "/");
  EXPECT_EQ(config.build.frontend_dist, std::filesystem::path("../dist"));

  // The vector comparison covers the order of the icons as well as their names.
  EXPECT_EQ(config.bundle.icons, (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png",
                                                           "icons/128x128@2x.png",
                                                           "icons/icon.icns", "icons/icon.ico"}));
  EXPECT_EQ(config.bundle.windows.webview_install_mode,
            nib::WebviewInstallMode::download_bootstrapper);
  EXPECT_TRUE(config.plugins.empty());
}

TEST(PackageIdentity, Values) {
  nib::PackageIdentity identity = quillmere::make_package_identity();
  EXPECT_EQ(identity.name, "quillmere");
  // The same version stands as the text "0.1.0" in the configuration test, so both change
  // together. The two empty strings are the pre-release and build parts.
  EXPECT_EQ(identity.version, (nib::SemanticVersion{0, 1, 0, "", ""}));
  EXPECT_EQ(identity.authors, "you");
  EXPECT_EQ(identity.description.size(), 11u);
  EXPECT_EQ(identity.package_name, "quillmere");
}

}  // namespace
