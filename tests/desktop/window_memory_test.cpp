/*
 * Checks how a window's last placement is remembered between runs. The fixture replaces the clock
 * and the window with a list of callbacks and a settable placement, so a test decides when the
 * quiet period ends and what the window reports. Changes then flow through WindowMemory into a
 * real file, which the tests read back. The rule for maximized and full-screen states is also
 * tested alone, through placement_to_save.
 */
#include "nib/desktop/window_memory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "nib/desktop/window_state_file.h"

namespace nib {
namespace {

class WindowMemoryTest : public testing::Test {
 protected:
  void SetUp() override {
    // A folder of each test's own: ctest runs the tests of this fixture side by side.
    folder_ = std::filesystem::path(testing::TempDir()) /
              (std::string("nib-window-memory-test-") +
               testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    file_ = folder_ / "window-state";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Both callbacks capture this fixture, so the returned object must not outlive the test. The
  // delay is ignored: a timer fires only when run_timers is called.
  WindowMemory memory() {
    return WindowMemory(
        file_,
        [this](std::chrono::milliseconds, std::function<void()> then) {
          timers_.push_back(std::move(then));
        },
        [this] { return now_; });
  }
  void run_timers() {
    // The list is moved out first, so a callback that starts another timer adds to a fresh list
    // and does not disturb the loop.
    auto timers = std::move(timers_);
    for (auto& timer : timers) {
      timer();
    }
  }

  std::filesystem::path folder_;
  std::filesystem::path file_;
  std::vector<std::function<void()>> timers_;
  // The placement the window reports; nullopt stands for a window that no longer exists.
  std::optional<WindowPlacement> now_;
};

TEST_F(WindowMemoryTest, SavesTheLastChangeOnceQuietAndAtOnceOnClose) {
  WindowMemory remembered = memory();
  now_ = {{1, 1, 500, 500}};
  remembered.changed();
  now_ = {{2, 2, 600, 600}};
  remembered.changed();
  // Nothing reaches the disk while the timer is pending, and the later write must hold the second
  // placement, not the first.
  EXPECT_EQ(read_window_state(file_), std::nullopt);
  run_timers();
  EXPECT_EQ(read_window_state(file_), (WindowPlacement{{2, 2, 600, 600}}));

  now_ = {{3, 3, 700, 700}};
  remembered.changed();
  // No changed() follows this move, so closing() has to ask for the placement itself. The timer
  // started before it is still pending and runs after the window is gone.
  now_ = {{4, 4, 800, 800}};
  remembered.closing();
  EXPECT_EQ(read_window_state(file_), (WindowPlacement{{4, 4, 800, 800}}));
  now_ = std::nullopt;  // gone: nothing more is written
  run_timers();
  EXPECT_EQ(read_window_state(file_), (WindowPlacement{{4, 4, 800, 800}}));
}

TEST_F(WindowMemoryTest, MaximizedKeepsTheNormalSize) {
  WindowMemory remembered = memory();
  now_ = {{100, 100, 800, 600}};
  remembered.changed();
  run_timers();
  // The maximized rectangle is the screen's, so the file keeps the earlier 800 by 600 with the
  // maximized flag. Otherwise restoring down would leave a screen-sized window.
  now_ = {{{0, 0, 1920, 1040}, true, false}};
  remembered.closing();
  EXPECT_EQ(read_window_state(file_), (WindowPlacement{{100, 100, 800, 600}, true, false}));
}

TEST_F(WindowMemoryTest, RestoresClampedAndIgnoresABrokenFile) {
  const std::vector<DisplayArea> displays{{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}}};
  WindowMemory remembered = memory();
  EXPECT_EQ(remembered.restored(displays, 0, {}), std::nullopt);
  ASSERT_EQ(write_file_atomically(file_, "nib-window 1\nx=oops\n"), std::nullopt);
  EXPECT_EQ(remembered.restored(displays, 0, {}), std::nullopt);
  ASSERT_EQ(write_file_atomically(file_, format_window_state({{-5000, 10, 800, 600}})),
            std::nullopt);
  // No part of the saved window is on the display, so it is centred: (1920 - 800) / 2 = 560 and
  // (1080 - 600) / 2 = 240.
  EXPECT_EQ(remembered.restored(displays, 0, {}), (WindowPlacement{{560, 240, 800, 600}}));
}

TEST(PlacementToSave, FullScreenIsNeverSavedAndKeepsTheStateUnderneath) {
  const DesktopRect normal{100, 100, 800, 600};
  const DesktopRect screen{0, 0, 1920, 1080};
  const DesktopRect work{0, 0, 1920, 1040};
  struct Case {
    const char* what;
    std::vector<WindowPlacement> seen;  // the window's states, the last one saved
    WindowPlacement saved;
  };
  const Case cases[] = {
      {"normal", {{normal}}, {normal}},
      {"maximized", {{normal}, {work, true, false}}, {normal, true, false}},
      {"full screen from normal", {{normal}, {screen, false, true}}, {normal}},
      {"full screen from maximized",
       {{normal}, {work, true, false}, {screen, false, true}},
       {normal, true, false}},
      {"full screen reported as maximized too",
       {{normal}, {screen, true, true}},
       {normal, false, false}},
      {"back to normal after full screen",
       {{normal}, {screen, false, true}, {{5, 5, 640, 480}}},
       {{5, 5, 640, 480}}},
  };
  for (const Case& c : cases) {
    // The shape carries what was learned from earlier states into later calls, so each case needs
    // its own and must feed its states in order.
    RememberedShape shape;
    WindowPlacement saved;
    for (const WindowPlacement& now : c.seen) {
      saved = placement_to_save(now, shape);
    }
    EXPECT_EQ(saved, c.saved) << c.what;
  }
}

TEST_F(WindowMemoryTest, AFileSavedFullScreenComesBackAsTheWindowUnderneath) {
  const std::vector<DisplayArea> displays{{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}}};
  ASSERT_EQ(write_file_atomically(file_, format_window_state({{10, 10, 800, 600}, true, true})),
            std::nullopt);
  WindowMemory remembered = memory();
  const auto placed = remembered.restored(displays, 0, {});
  ASSERT_TRUE(placed);
  EXPECT_FALSE(placed->fullscreen);
  EXPECT_TRUE(placed->maximized);
  // The new object has seen no normal state in this run. The size and the maximized flag it saves
  // can only come from what restored() read.
  now_ = {{{0, 0, 1920, 1080}, false, true}};
  remembered.closing();
  EXPECT_EQ(read_window_state(file_), (WindowPlacement{{10, 10, 800, 600}, true, false}));
}

}  // namespace
}  // namespace nib
