/*
 * Checks where a saved window goes when the displays may have changed since. clamp_placement keeps
 * a rectangle that can still be reached, and otherwise centres it on the primary display's work
 * area, shrunk to fit. The maximized and full-screen flags pass through unchanged.
 */
#include "nib/desktop/window_placement.h"

#include <gtest/gtest.h>

namespace nib {
namespace {

// Two displays side by side; the primary one has a 40-pixel panel at the top.
const DisplayArea kPrimary{{0, 0, 1920, 1080}, {0, 40, 1920, 1040}};
const DisplayArea kRight{{1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}};

TEST(WindowPlacement, SavedPlacementIsKeptOrBroughtBackOntoThePrimaryDisplay) {
  struct Case {
    const char* what;
    WindowPlacement saved;
    std::vector<DisplayArea> displays;
    WindowPlacement placed;
  };
  // Centring uses the work area, not the full bounds: for 1000 by 700, x is (1920 - 1000) / 2 =
  // 460 and y is 40 + (1040 - 700) / 2 = 210. Being partly visible is not enough, as the window
  // with 200 pixels left on screen is centred too.
  const Case cases[] = {
      {"on the primary display",
       {{100, 80, 1200, 800}},
       {kPrimary, kRight},
       {{100, 80, 1200, 800}}},
      {"on the second display",
       {{2000, 100, 1000, 700}, true},
       {kPrimary, kRight},
       {{2000, 100, 1000, 700}, true}},
      {"straddling both, top edge reachable",
       {{1500, 100, 1000, 700}},
       {kPrimary, kRight},
       {{1500, 100, 1000, 700}}},
      {"second display gone", {{2000, 100, 1000, 700}}, {kPrimary}, {{460, 210, 1000, 700}}},
      {"far off every display",
       {{-50000, 90000, 800, 600}, false, true},
       {kPrimary, kRight},
       {{560, 260, 800, 600}, false, true}},
      {"mostly off the left edge", {{-1000, 100, 1200, 800}}, {kPrimary}, {{360, 160, 1200, 800}}},
      {"title bar under the panel's top",
       {{100, -30, 1200, 800}},
       {kPrimary},
       {{360, 160, 1200, 800}}},
      {"larger than the work area, off screen",
       {{5000, 5000, 4000, 3000}},
       {kPrimary},
       {{0, 40, 1920, 1040}}},
      {"primary listed second", {{9000, 0, 800, 600}}, {kRight, kPrimary}, {{560, 260, 800, 600}}},
  };
  for (const Case& c : cases) {
    // The primary display is the one at x 0. It has index 1 only in the case that lists it second.
    const std::size_t primary = c.displays.size() > 1 && c.displays[1].bounds.x == 0 ? 1 : 0;
    EXPECT_EQ(clamp_placement(c.saved, c.displays, primary, {}), c.placed) << c.what;
  }
}

TEST(WindowPlacement, SizesStayWithinTheDefinitionsLimits) {
  const SizeLimits limits{
      .min_width = 400, .min_height = 300, .max_width = 1000, .max_height = 700};
  // Only the size is raised to the minimum; the top left corner stays, because the window is still
  // within reach.
  EXPECT_EQ(clamp_placement({{10, 50, 100, 100}}, {kPrimary}, 0, limits)->rect,
            (DesktopRect{10, 50, 400, 300}));
  EXPECT_EQ(clamp_placement({{10, 50, 1800, 1000}}, {kPrimary}, 0, limits)->rect,
            (DesktopRect{10, 50, 1000, 700}));
  // A work area smaller than the minimum wins: the window stays within reach.
  const DisplayArea small{{0, 0, 320, 240}, {0, 0, 320, 240}};
  EXPECT_EQ(clamp_placement({{5000, 0, 100, 100}}, {small}, 0, limits)->rect,
            (DesktopRect{0, 0, 320, 240}));
}

TEST(WindowPlacement, NoDisplayKnownLeavesPlacementToTheSystem) {
  // Without a display there is nothing to clamp against, so the result is nullopt rather than the
  // saved rectangle.
  EXPECT_EQ(clamp_placement({{0, 0, 800, 600}}, {}, 0, {}), std::nullopt);
}

}  // namespace
}  // namespace nib
