/*
 * Checks which colour page_canvas picks for an address: one on the private origin keeps the colour
 * passed in, the other listed addresses get kBrowserCanvas.
 */
#include "nib/shell/page_background.h"

#include <gtest/gtest.h>

#include <string>

#include "nib/shell/private_origin.h"

namespace nib {
namespace {

TEST(PageCanvas, LocalPagesKeepTheEarlyColourOthersGetTheBrowsersCanvas) {
  const Color dark_grey{32, 32, 32, 255};
  const std::string origin(kPrivateOrigin);
  struct Case {
    std::string address;
    bool keeps_early;
  };
  const Case cases[] = {
      {origin + "/", true},
      {origin + "/index.html?x=1", true},
      {origin, true},
      {origin + ".example/", false},  // another host that starts alike
      {"https://app.example.com/", false},
      {"http://127.0.0.1:47631/", false},
      {"about:blank", false},
      {"", false},
  };
  for (const Case& c : cases) {
    const Color canvas = page_canvas(c.address, dark_grey);
    EXPECT_EQ(canvas == dark_grey, c.keeps_early) << c.address;
    // Differing from dark_grey is not enough here: any wrong colour would pass the comparison
    // above, so the exact canvas is checked too.
    if (!c.keeps_early) {
      EXPECT_EQ(canvas, kBrowserCanvas) << c.address;
    }
  }
}

}  // namespace
}  // namespace nib
