// Where an app window opens and how large.
#include "nib/desktop/app_window_frame.h"

#include <gtest/gtest.h>

namespace nib {
namespace {

// The position is left empty by default, so a row can ask for a size alone.
RequestedFrame asked(std::optional<int> width, std::optional<int> height,
                     std::optional<int> x = std::nullopt, std::optional<int> y = std::nullopt) {
  RequestedFrame frame;
  frame.width = width;
  frame.height = height;
  frame.x = x;
  frame.y = y;
  return frame;
}

TEST(AppWindowFrame, SizedAsAskedFittedAndCentredOverTheMainWindow) {
  // The work area starts at y 30 and not at 0, so a frame fitted to it has to respect its origin:
  // the oversized request ends at {0, 30}.
  const DesktopRect work{0, 30, 1920, 1050};
  const DesktopRect main{200, 100, 1200, 800};
  struct Row {
    const char* what;
    RequestedFrame asked;
    DesktopRect expected;
  };
  // The main window's centre is (200 + 600, 100 + 400) = (800, 500), so an 800 by 600 frame opens
  // at (400, 200) and a 300 by 200 one at (650, 400). For the position off the work area, x rises
  // from -500 to 0 and y drops from 5000 to 30 + 1050 - 200 = 880.
  const Row rows[] = {
      {"nothing asked: 800 by 600 over the centre", asked({}, {}), {400, 200, 800, 600}},
      {"a size", asked(500, 600), {550, 200, 500, 600}},
      {"only a width", asked(500, {}), {550, 200, 500, 600}},
      {"a zero or negative size takes the default", asked(0, -5), {400, 200, 800, 600}},
      {"larger than the work area", asked(4000, 3000), {0, 30, 1920, 1050}},
      {"a position", asked(300, 200, 10, 40), {10, 40, 300, 200}},
      {"only one coordinate: centred", asked(300, 200, 10), {650, 400, 300, 200}},
      {"a position off the work area moves in", asked(300, 200, -500, 5000), {0, 880, 300, 200}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(app_window_frame(row.asked, work, main), row.expected) << row.what;
  }
}

TEST(AppWindowFrame, StaysOnTheWorkAreaWhenTheMainWindowHangsOffIt) {
  const DesktopRect work{1920, 0, 1280, 1024};
  // Centring would give (2800, 750); the furthest that still fits is x 1920 + 1280 - 800 = 2400
  // and y 1024 - 600 = 424. The second window hangs off the other side, so its frame stops at the
  // work area's own corner.
  EXPECT_EQ(app_window_frame(asked({}, {}), work, {3000, 900, 400, 300}),
            (DesktopRect{2400, 424, 800, 600}));
  EXPECT_EQ(app_window_frame(asked({}, {}), work, {-2000, -50, 400, 300}),
            (DesktopRect{1920, 0, 800, 600}));
}

TEST(AppWindowFrame, CascadesOffTheWindowsAlreadyThere) {
  const DesktopRect work{0, 0, 1000, 800};
  const DesktopRect centre{100, 100, 800, 600};
  const auto at = [](std::int32_t x, std::int32_t y) { return DesktopRect{x, y, 800, 600}; };
  struct Row {
    const char* what;
    DesktopRect frame;
    std::vector<DesktopRect> taken;
    DesktopRect expected;
  };
  // A spot counts as taken only on an exact match: a window at (101, 100) does not move one at
  // (100, 100). The chain lists its windows out of order, so one pass over the list is not enough;
  // the frame steps 100, 132, 164, 196, and at 196 it still fits, as 196 + 800 = 996. From 180 a
  // step would reach 212 + 800 = 1012, past the width of 1000, so it restarts at the corner.
  const Row rows[] = {
      {"a free spot stays", centre, {at(0, 0), at(101, 100)}, centre},
      {"on top of one: one step", centre, {centre}, at(132, 132)},
      {"a chain of copies: past all of them",
       centre,
       {at(132, 132), centre, at(164, 164)},
       {196, 196, 800, 600}},
      {"off the work area: back to its corner", at(180, 180), {at(180, 180)}, at(0, 0)},
      {"the corner taken too: a step from it", at(180, 180), {at(180, 180), at(0, 0)}, at(32, 32)},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(cascaded(row.frame, row.taken, work, 32), row.expected) << row.what;
  }
}

}  // namespace
}  // namespace nib
