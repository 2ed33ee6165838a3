/*
 * Checks how the argument string for a window's browser is put together. A definition without
 * arguments of its own gets the framework's switches, followed by a proxy switch if it has a
 * proxy; its own arguments replace all of that.
 */
#include "nib/core/browser_arguments.h"

#include <gtest/gtest.h>

#include "config/app_configuration.h"

namespace nib {
namespace {

TEST(BrowserArguments, DefaultsTurnFeaturesOffAndLetMediaPlay) {
  const AppConfiguration configuration = quillmere::make_configuration();
  EXPECT_EQ(additional_browser_arguments(configuration.app.windows.at(0)),
            "--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection "
            "--autoplay-policy=no-user-gesture-required");
}

TEST(BrowserArguments, ProxyIsAppendedByItsKind) {
  WindowDefinition definition;
  definition.proxy_url = ProxyUrl{ProxyUrl::Kind::socks5, "proxy.example", 1080};
  EXPECT_EQ(
      additional_browser_arguments(definition),
      "--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection "
      "--autoplay-policy=no-user-gesture-required --proxy-server=socks5://proxy.example:1080");
  // Only the scheme in the switch follows the kind; host and port stay as they were.
  definition.proxy_url->kind = ProxyUrl::Kind::http;
  EXPECT_TRUE(additional_browser_arguments(definition)
                  .ends_with(" --proxy-server=http://proxy.example:1080"));
}

TEST(BrowserArguments, TheDefinitionsOwnAreUsedExactlyAndAloneEvenWithAProxy) {
  WindowDefinition definition;
  // The two spaces show that the text is passed on as written, neither split nor joined again.
  definition.additional_browser_args = "--lang=de  --foo";
  definition.proxy_url = ProxyUrl{ProxyUrl::Kind::http, "proxy.example", 8080};
  EXPECT_EQ(additional_browser_arguments(definition), "--lang=de  --foo");
}

}  // namespace
}  // namespace nib
