/*
 * Checks the title of an app window, which puts the page's origin in front unless it is the app's
 * own.
 */
#include "nib/shell/app_window_title.h"

#include <gtest/gtest.h>

namespace nib {
namespace {

TEST(AppWindowTitle, APageOfAnotherOriginSaysWhoseItIs) {
  constexpr const char* kApp = "https://app.example";
  struct Case {
    const char* title;
    const char* address;
    const char* shown;
  };
  // Letter case and the default port do not make another origin, so APP.example:443 is the app
  // itself while port 8443 is not. about:blank and an empty address add no origin, and an empty
  // title leaves the origin alone without a dash.
  const Case cases[] = {
      {"Report", "https://APP.example:443/report", "Report"},
      {"Sign in", "https://login.provider.example/auth?x=1",
       "https://login.provider.example - Sign in"},
      // A title that names the app is still shown after the page's real origin.
      {"https://app.example - Sign in", "https://evil.example/",
       "https://evil.example - https://app.example - Sign in"},
      {"", "https://login.provider.example/", "https://login.provider.example"},
      {"Report", "https://app.example:8443/", "https://app.example:8443 - Report"},
      {"Loading", "about:blank", "Loading"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(app_window_title(c.title, c.address, kApp), c.shown) << c.address;
  }
}

}  // namespace
}  // namespace nib
