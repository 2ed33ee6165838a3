/*
 * Runs an Application over a fake platform to check two desktop behaviours: answering later starts
 * of the program, and remembering where the first window was. The fixture's run() passes in a
 * script that plays the backend while the application is running; it reports commits and window
 * events and checks the effects. Window state goes through a real file, because the test's own
 * folder serves as the platform's data folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "nib/desktop/window_state_file.h"
#include "nib/shell/application.h"
#include "src/app_context.h"
#include "tests/shell/fakes.h"

namespace nib {
namespace {

using testing::FakePlatform;

// Later starts as the backend would report them, by hand.
class FakeClaim final : public InstanceClaim {
 public:
  // The pointer refers to a function object owned by the test, which must outlive the claim.
  // Whatever handler the application registers lands there, and the test calls it to act as a
  // later start.
  explicit FakeClaim(std::function<void(SecondStart)>* handler) : handler_(handler) {}
  void on_second_start(std::function<void(SecondStart)> handler) override {
    *handler_ = std::move(handler);
  }

 private:
  std::function<void(SecondStart)>* handler_;
};

class ApplicationDesktopTest : public ::testing::Test {
 protected:
  ApplicationDesktopTest() : context_(quillmere::make_app_context()) {
    // A folder of each test's own: ctest runs the tests of this fixture side by side.
    folder_ = std::filesystem::path(::testing::TempDir()) /
              (std::string("nib-application-desktop-test-") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted earlier run may have left, since an old state file would change
    // where the window opens.
    std::filesystem::remove_all(folder_);
  }
  ~ApplicationDesktopTest() override { std::filesystem::remove_all(folder_); }

  // Moves context_ into the application, so a test can call this only once.
  void run(
      DesktopBehaviour desktop, std::function<void(FakePlatform&)> script,
      SetupHook hook = [](App&) -> std::optional<std::string> { return std::nullopt; }) {
    auto platform = std::make_unique<FakePlatform>();
    // Stays usable after the move below, because the application then owns the platform.
    FakePlatform* fake = platform.get();
    fake->data = folder_;
    fake->after_ready = std::move(script);
    Application application(std::move(context_), std::move(platform), std::move(hook), launcher_);
    application.set_desktop(std::move(desktop));
    application.run();
  }

  Context context_;
  testing::RecordingLauncher launcher_;
  std::filesystem::path folder_;
};

TEST_F(ApplicationDesktopTest, LaterStartsBringTheFirstWindowForwardOnceSetUp) {
  std::function<void(SecondStart)> second_start;
  std::vector<std::string> handed;
  DesktopBehaviour desktop;
  desktop.claim = std::make_unique<FakeClaim>(&second_start);
  desktop.second_start = [&](App&, std::string_view argument) { handed.emplace_back(argument); };
  run(std::move(desktop), [&](FakePlatform& platform) {
    ASSERT_TRUE(second_start);
    second_start({"ledgerlark://early", "id-1"});  // before the first page: waits
    EXPECT_TRUE(platform.windows[0]->presented.empty());
    EXPECT_TRUE(handed.empty());
    platform.commits[0]();  // the setup hook runs, then the waiting start is answered
    second_start({"", ""});
    // Both starts bring the window forward, in the order they came, even the one with an empty
    // argument and id.
    EXPECT_EQ(platform.windows[0]->presented, (std::vector<std::string>{"id-1", ""}));
  });
  EXPECT_EQ(handed, (std::vector<std::string>{"ledgerlark://early", ""}));
}

TEST_F(ApplicationDesktopTest, TheFirstWindowComesBackAndIsSavedWhenItChanges) {
  const auto file = folder_ / std::string(kWindowStateFileName);
  // The saved position lies far to the left of the display, while the size is usable.
  ASSERT_EQ(write_file_atomically(file, format_window_state({{-9000, 50, 800, 600}})),
            std::nullopt);
  DesktopBehaviour remember;
  remember.remember_window = true;
  run(std::move(remember), [&](FakePlatform& platform) {
    // Off every display: centred in the fake display's work area (1920x1040).
    ASSERT_TRUE(platform.setups[0].placement.has_value());
    // The size is kept and only the position is worked out anew: (1920 - 800) / 2 = 560 and (1040
    // - 600) / 2 = 220.
    EXPECT_EQ(platform.setups[0].placement->rect, (DesktopRect{560, 220, 800, 600}));
    // The fake platform runs timers at once; the fake window is at (10, 0), 1200x800.
    platform.host().window_event("main", window_events::Moved{{10, 20}});
    // What is saved comes from the window and not from the event: y is 0 although the event said
    // 20.
    EXPECT_EQ(read_window_state(file), (WindowPlacement{{10, 0, 1200, 800}}));
    platform.windows[0]->maximized = true;
    platform.host().window_placement_changed("main", true);
    EXPECT_EQ(read_window_state(file), (WindowPlacement{{10, 0, 1200, 800}, true, false}));
  });
}

TEST_F(ApplicationDesktopTest, OffByDefaultNothingIsReadOrSaved) {
  const auto file = folder_ / std::string(kWindowStateFileName);
  // The content is no valid state, so if it still cannot be read after the run, no placement was
  // saved over it.
  ASSERT_EQ(write_file_atomically(file, "broken"), std::nullopt);
  run({}, [&](FakePlatform& platform) {
    EXPECT_FALSE(platform.setups[0].placement.has_value());
    // The same event leads to a save in the test above, where remembering is switched on.
    platform.host().window_event("main", window_events::Moved{{10, 20}});
  });
  EXPECT_EQ(read_window_state(file), std::nullopt);
}

}  // namespace
}  // namespace nib
