#include "nib/browsing/zoom_levels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nib {
namespace {

TEST(ZoomLevels, StepsGoThroughTheBrowsersLevels) {
  using S = ViewShortcut;
  struct Case {
    double level;
    ViewShortcut shortcut;
    double expected;
  };
  const Case cases[] = {
      {1.0, S::zoom_in, 1.1},       {1.1, S::zoom_in, 1.25},
      {1.0, S::zoom_out, 0.9},      {0.5, S::zoom_out, 0.33},
      {0.33, S::zoom_out, 0.25},    {0.25, S::zoom_out, 0.25},  // the ends stay
      {5.0, S::zoom_in, 5.0},       {4.0, S::zoom_in, 5.0},
      {1.0 / 3.0, S::zoom_in, 0.5},  // a factor a little off a step counts as the step
      {1.17, S::zoom_in, 1.25},      // between steps: the next one in that direction
      {1.17, S::zoom_out, 1.1},     {2.2, S::zoom_reset, 1.0},
      {9.0, S::zoom_out, 4.0},  // out of range: from the end
      {0.1, S::zoom_in, 0.33},      {std::numeric_limits<double>::quiet_NaN(), S::zoom_in, 1.1},
      {-2.0, S::zoom_out, 0.9},     {7.0, S::after_page, 5.0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(zoomed_level(c.level, c.shortcut), c.expected)
        << c.level << " " << static_cast<int>(c.shortcut);
  }
}

TEST(ZoomLevels, TheListRisesFromAQuarterToFiveTimes) {
  const auto levels = zoom_levels();
  ASSERT_FALSE(levels.empty());
  EXPECT_EQ(levels.front(), 25);
  EXPECT_EQ(levels.back(), 500);
  for (std::size_t i = 1; i < levels.size(); ++i) {
    EXPECT_LT(levels[i - 1], levels[i]);
  }
  // Zooming in from the smallest reaches every level once, then stays at the largest.
  double level = 0.25;
  for (std::size_t i = 1; i < levels.size(); ++i) {
    level = zoomed_level(level, ViewShortcut::zoom_in);
    EXPECT_EQ(std::lround(level * 100), levels[i]);
  }
}

TEST(ZoomLevels, PercentTextIsRounded) {
  EXPECT_EQ(zoom_percent_text(1.0), "100%");
  EXPECT_EQ(zoom_percent_text(0.67), "67%");
  EXPECT_EQ(zoom_percent_text(1.0 / 3.0), "33%");
  EXPECT_EQ(zoom_percent_text(12.0), "500%");
  EXPECT_EQ(zoom_indication(1.1), "Zoom 110%");
}

}  // namespace
}  // namespace nib
