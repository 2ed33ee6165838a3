/*
 * Runs the real Application and Builder over a fake platform and checks windows, page scripts, the
 * setup hook, closing, events and start-up failures. The fixture's run() builds an application,
 * and the fake calls the test's script once its loop is ready. The script then plays the backend:
 * it commits pages through platform.commits, reports events through platform.host(), and reads
 * what the program asked for from the fake's setups, windows and quits. A page has to be committed
 * before the next window is created, so many scripts begin with commits[0].
 */
#include "nib/shell/application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "nib/shell/builder.h"
#include "nib/shell/channel_script.h"
#include "src/app_context.h"
#include "tests/shell/fakes.h"

namespace nib {

// The test program is its own platform backend.
testing::FakePlatform* g_next_platform = nullptr;

// Builder gets its platform here. The pointer is exchanged for null as ownership passes to the
// caller, so a platform set by one test is handed out once and a later call reports the error text
// instead.
std::variant<std::unique_ptr<Platform>, std::string> make_platform(const IdentityConfig&) {
  if (g_next_platform == nullptr) {
    return std::string("no display in this test");
  }
  return std::unique_ptr<Platform>(std::exchange(g_next_platform, nullptr));
}

// The static launcher lives until the program ends, so the returned reference stays valid. The
// fixture does not use it: run() passes its own launcher_ to the Application.
SystemLauncher& platform_system_launcher() {
  static testing::RecordingLauncher launcher;
  return launcher;
}

namespace {

using testing::FakePlatform;
using testing::FakeWindow;
using testing::RecordingLauncher;

class ScriptedService final : public Service {
 public:
  explicit ScriptedService(std::string name) : name_(std::move(name)) {}
  std::string_view name() const override { return name_; }
  std::vector<std::string> page_scripts() const override { return {"/* " + name_ + " */"}; }
  CommandResult handle(std::string_view, const nlohmann::json&, const CallContext&) override {
    return CommandResult::success();
  }

 private:
  std::string name_;
};

// With create set to false the definition is listed in the configuration, but no window is made
// for it at start.
WindowDefinition window(std::string label, bool create = true) {
  WindowDefinition definition;
  definition.label = std::move(label);
  definition.create = create;
  return definition;
}

class ApplicationTest : public ::testing::Test {
 protected:
  ApplicationTest() : context_(quillmere::make_app_context()) {}

  // Runs an application over the fake platform; `script` acts once the loop is "ready".
  void run(std::function<void(FakePlatform&, Application&)> script, SetupHook hook = nullptr) {
    auto platform = std::make_unique<FakePlatform>();
    // Ownership moves into the Application below, so this plain pointer is kept for configuring
    // the fake. It is good for as long as the application lives, which is to the end of run().
    FakePlatform* fake = platform.get();
    fake->commit_at_once = commit_at_once_;
    fake->warms = warms_;
    // The default hook notes whether "main" could be found when it ran, so hook_calls_ shows both
    // how often the hook was called and whether the window was registered by then.
    if (!hook) {
      hook = [this](App& app) -> std::optional<std::string> {
        hook_calls_.emplace_back(app.get_webview_window("main") ? "main found" : "main absent");
        return std::nullopt;
      };
    }
    // context_ is moved from here, so a test that calls run() again must first assign a fresh
    // context.
    Application application(std::move(context_), std::move(platform), std::move(hook), launcher_);
    application.add_service(std::make_unique<ScriptedService>("opener"));
    // Without an origin or update settings set_desktop is not called at all, so such tests see the
    // application's defaults.
    if (!app_origin_.empty() || updates_) {
      DesktopBehaviour desktop;
      desktop.app_origin = app_origin_;
      desktop.updates = updates_;
      application.set_desktop(std::move(desktop));
    }
    // The lambda captures script and application by reference, which holds because run() below
    // returns before either goes away.
    fake->after_ready = [&](FakePlatform& platform_ref) { script(platform_ref, application); };
    application.run();
  }

  // Set the fields a test needs before run(); they are read while the application is being built.
  Context context_;
  RecordingLauncher launcher_;
  std::vector<std::string> hook_calls_;
  // When true, the fake reports a window's first page during its creation instead of leaving it to
  // the test.
  bool commit_at_once_ = false;
  bool warms_ = false;
  std::string app_origin_;
  std::optional<update::UpdateSettings> updates_;
};

// "hidden" is skipped, so three definitions give two setups. The first commit creates "second",
// and the commit of "second" lets the hook run, once.
TEST_F(ApplicationTest, CreatesWindowsInOrderAndCallsTheHookOnceTheFirstPagesCommitted) {
  context_.config.app.windows = {window("main"), window("hidden", false), window("second")};
  run([this](FakePlatform& platform, Application&) {
    ASSERT_EQ(platform.setups.size(), 1U);  // the next waits for the first page
    EXPECT_TRUE(hook_calls_.empty());
    platform.commits[0]();
    ASSERT_EQ(platform.setups.size(), 2U);
    EXPECT_EQ(platform.setups[1].definition->label, "second");
    EXPECT_TRUE(hook_calls_.empty());
    platform.commits[1]();
    platform.commits[1]();  // a stray second commit changes nothing
  });
  EXPECT_EQ(hook_calls_, (std::vector<std::string>{"main found"}));
}

// No commit is called by hand here. Both windows are already made when the script starts, and the
// hook must still find "main" although its page was reported before its creation had finished.
TEST_F(ApplicationTest, AFirstPageReportedDuringCreationStillFindsTheWindowRegistered) {
  context_.config.app.windows = {window("main"), window("second")};
  commit_at_once_ = true;
  run([](FakePlatform& platform, Application&) { EXPECT_EQ(platform.setups.size(), 2U); });
  EXPECT_EQ(hook_calls_, (std::vector<std::string>{"main found"}));
}

TEST_F(ApplicationTest, WindowSetupCarriesStartPageScriptsIconAndBackground) {
  run([](FakePlatform& platform, Application&) {
    const WindowSetup& setup = platform.setups.at(0);
    EXPECT_EQ(setup.definition->label, "main");
    EXPECT_EQ(setup.start_address, "nib://localhost/index.html");
    EXPECT_EQ(setup.identifier, "com.quillmere.app");
    EXPECT_EQ(setup.icon.width, 128U);
    EXPECT_EQ(setup.background.light, (Color{0xf6, 0xf6, 0xf6, 0xff}));
    EXPECT_EQ(setup.background.dark, (Color{0x2f, 0x2f, 0x2f, 0xff}));
    ASSERT_EQ(setup.page_scripts.size(), 2U);
    // The channel script comes before the scripts of the services, so it has already run when
    // theirs start.
    EXPECT_EQ(setup.page_scripts[0], channel_script());
    EXPECT_EQ(setup.page_scripts[1], "/* opener */");
  });
}

TEST_F(ApplicationTest, TheProgramsUpdateSettingsReachItsWindowsSetup) {
  run([](FakePlatform& platform, Application&) {
    // No settings were given, so the setup holds a null pointer rather than empty settings.
    EXPECT_EQ(platform.setups.at(0).updates, nullptr);
  });
  updates_ = update::UpdateSettings{{}, "Ledger Lark Ltd", "https://app.example"};
  updates_->identity.feed_url = "https://updates.example/stable.json";
  // The first run took the context, so the second needs a new one.
  context_ = quillmere::make_app_context();
  run([](FakePlatform& platform, Application&) {
    const update::UpdateSettings* updates = platform.setups.at(0).updates;
    ASSERT_NE(updates, nullptr);
    EXPECT_EQ(updates->identity.feed_url, "https://updates.example/stable.json");
    EXPECT_EQ(updates->publisher, "Ledger Lark Ltd");
    EXPECT_EQ(updates->hosted_app_url, "https://app.example");
  });
}

// The hosted app's connection is asked for once, by the backend where it can, else by the start
// page's Link header: never both, since the navigation may take the later of two connections.
TEST_F(ApplicationTest, TheHostedOriginIsWarmedByTheBackendOrElseByTheStartPage) {
  app_origin_ = "https://App.example";
  for (const bool warms : {true, false}) {
    warms_ = warms;
    context_ = quillmere::make_app_context();
    run([warms](FakePlatform& platform, Application&) {
      // Where the backend cannot warm a connection the address is empty, and the Link header
      // checked below takes over.
      EXPECT_EQ(platform.setups.at(0).warm_up_address, warms ? "https://app.example/" : "");
      const AssetResponse page = platform.host().serve_private_asset("nib://localhost/");
      const bool link = std::any_of(page.headers.begin(), page.headers.end(),
                                    [](const auto& header) { return header.first == "Link"; });
      EXPECT_EQ(link, !warms);
    });
  }
}

TEST_F(ApplicationTest, ServesThePrivateOrigin) {
  run([](FakePlatform& platform, Application&) {
    // The address names no file, yet the answer is 200: the bare root serves the start page.
    const AssetResponse page = platform.host().serve_private_asset("nib://localhost/");
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(std::find(page.headers.begin(), page.headers.end(),
                        std::pair<std::string, std::string>{"Access-Control-Allow-Origin",
                                                            "nib://localhost"}),
              page.headers.end());
  });
}

// A sign-in window as a page would open it: by script, after a user gesture, from the app's own
// origin to another site. The trigger matters, since the same address opened as a link goes to the
// system's handler instead.
NewWindowRequest sign_in_popup() {
  NewWindowRequest popup;
  popup.url = "https://login.example/auth";
  popup.trigger = NewWindowTrigger::script;
  popup.user_gesture = true;
  popup.opener_url = "https://app.example/";
  return popup;
}

// App windows are windows of the registry: labelled, counted and nested from it, made through
// the platform as related windows, and gone through window_destroyed.
TEST_F(ApplicationTest, AppWindowsAreRegisteredCountedAndLimitedFromTheRegistry) {
  app_origin_ = "https://app.example";
  // The hook receives the App by reference, so a copy is kept here for looking up windows after
  // the hook has returned.
  std::optional<App> app;
  const SetupHook keep_app = [&app](App& given) -> std::optional<std::string> {
    app.emplace(given);
    return std::nullopt;
  };
  run(
      [this, &app](FakePlatform& platform, Application&) {
        // The hook runs after this commit, so app is filled from here on.
        platform.commits[0]();
        ASSERT_TRUE(app.has_value());
        const NewWindowRequest popup = sign_in_popup();
        std::vector<std::string> labels;
        // kMaxAppWindows is 8, as the labels below show, so this loop fills every place and the
        // request after it must be refused.
        for (std::size_t i = 0; i < kMaxAppWindows; ++i) {
          const auto answer = platform.host().answer_new_window("main", popup);
          ASSERT_EQ(answer.action, NewWindowAction::app_popup) << i;
          ASSERT_EQ(answer.window, platform.windows.back()) << i;
          const WindowSetup& setup = platform.setups.back();
          ASSERT_TRUE(setup.related.has_value());
          EXPECT_EQ(setup.related->opener_label, "main");
          EXPECT_EQ(setup.related->opener, platform.windows[0]);
          // A related window gets neither the program's page scripts nor a start address, unlike a
          // window from the configuration.
          EXPECT_TRUE(setup.page_scripts.empty());
          EXPECT_TRUE(setup.start_address.empty());
          labels.push_back(setup.definition->label);
        }
        EXPECT_EQ(labels.front(), "app-window-1");
        EXPECT_EQ(labels.back(), "app-window-8");
        EXPECT_TRUE(app->get_webview_window("app-window-3"));
        EXPECT_EQ(platform.host().answer_new_window("main", popup).action,
                  NewWindowAction::nothing);
        // Closing one window frees one place. Its number is not used again: the next window is
        // app-window-9, not a second app-window-3.
        platform.host().window_destroyed("app-window-3");
        EXPECT_FALSE(app->get_webview_window("app-window-3"));
        const auto again = platform.host().answer_new_window("main", popup);
        EXPECT_EQ(again.action, NewWindowAction::app_popup);
        EXPECT_EQ(platform.setups.back().definition->label, "app-window-9");

        // Pop-ups of pop-ups nest three deep, counted from the registry's openers.
        for (const auto& label : labels) {
          // app-window-3 was already reported as destroyed. app-window-9 is not in labels and
          // stays open, so the registry still counts one app window.
          if (label != "app-window-3") platform.host().window_destroyed(label);
        }
        std::string opener = "main";
        for (int depth = 1; depth <= 3; ++depth) {
          const auto nested = platform.host().answer_new_window(opener, popup);
          ASSERT_EQ(nested.action, NewWindowAction::app_popup) << depth;
          // Each new window becomes the opener of the next, which builds a chain three deep below
          // "main".
          opener = platform.setups.back().definition->label;
        }
        // Four app windows are open here, well under the limit of eight, so it is the depth that
        // refuses this one.
        EXPECT_EQ(platform.host().answer_new_window(opener, popup).action,
                  NewWindowAction::nothing);

        // A link to another site goes to the system's handler and makes no window.
        NewWindowRequest link = popup;
        link.trigger = NewWindowTrigger::link;
        const std::size_t made = platform.setups.size();
        EXPECT_EQ(platform.host().answer_new_window("main", link).action,
                  NewWindowAction::system_handler);
        EXPECT_EQ(platform.setups.size(), made);
        // The list holds this one address, so none of the pop-ups before it was sent to the
        // launcher.
        EXPECT_EQ(launcher_.opened, std::vector<std::string>{"https://login.example/auth"});
        // "main" is still open, so closing app windows must not have ended the loop.
        EXPECT_EQ(platform.quits, 0);
      },
      keep_app);
}

// Where app windows open: 800 by 600 logical pixels over the opener's centre or as the page asked,
// inside the work area, and never exactly on top of a window already open.
TEST_F(ApplicationTest, AppWindowsArePlacedOverTheirOpenerAndCascade) {
  app_origin_ = "https://app.example";
  run([](FakePlatform& platform, Application&) {
    platform.commits[0]();
    // A scale factor of 1 makes logical and physical pixels equal, so the expected numbers can be
    // worked out directly.
    platform.fake_displays.screen.scale_factor = 1;
    // The opener: 1200 by 820 with its frame at (10, 0); the work area 1920 by 1040.
    const auto place = [&platform](RequestedFrame features) {
      // Placement is a function on the latest window's setup, called with whatever size and
      // position the page asked for.
      return platform.setups.back().related->place(features);
    };
    ASSERT_EQ(platform.host().answer_new_window("main", sign_in_popup()).action,
              NewWindowAction::app_popup);
    // Centred over the opener: 10 + (1200 - 800) / 2 = 210 and 0 + (820 - 600) / 2 = 110.
    EXPECT_EQ(place({}), (DesktopRect{210, 110, 800, 600}));
    RequestedFrame asked;
    asked.width = 400;
    asked.height = 300;
    // The asked size is centred in the same way: 10 + (1200 - 400) / 2 = 410 and (820 - 300) / 2 =
    // 260.
    EXPECT_EQ(place(asked), (DesktopRect{410, 260, 400, 300}));
    asked.x = 5000;
    asked.y = 20;
    // x = 5000 is pulled back to 1920 - 400 = 1520 so that the window fits the work area; y = 20
    // already fits and is kept.
    EXPECT_EQ(place(asked), (DesktopRect{1520, 20, 400, 300}));
    // The fake window is put where a default placement would go, so the next window finds that
    // spot taken.
    platform.windows.back()->frame_position = {210, 110};

    // A second window over the same opener steps off the first.
    NewWindowRequest link;
    link.url = "https://app.example/doc";
    link.user_gesture = true;
    link.opener_url = "https://app.example/";
    ASSERT_EQ(platform.host().answer_new_window("main", link).action, NewWindowAction::app_window);
    // The centred spot (210, 110) is taken, so the window moves 32 pixels right and 32 down.
    EXPECT_EQ(place({}), (DesktopRect{242, 142, 800, 600}));
    // A link's window takes no features from the page.
    EXPECT_EQ(place(asked), (DesktopRect{242, 142, 800, 600}));
  });
}

// Closing several windows: "main" and two app windows whose pages may keep unsaved work. Every
// page is asked, one at a time; nothing closes before all agreed; one "Stay" keeps everything.
TEST_F(ApplicationTest, ClosingWindowsTogetherAsksEveryPageFirst) {
  enum class Do { quit, close, agree, stay };
  // One action and what must follow from it. Both lists cover this step alone, not the whole case
  // so far.
  struct Step {
    Do what;
    std::string label;                // the window acted on (close, agree, stay)
    std::vector<std::string> asked;   // windows whose page this step asked
    std::vector<std::string> closed;  // windows this step closed, in order
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int quits;
  };
  const std::string a1 = "app-window-1";
  const std::string a2 = "app-window-2";
  // In the first case quitting asks a2, the newest. Its agreement asks a1, and that one's asks
  // "main"; closed stays empty until "main" agrees, when all three close in the order a2, a1,
  // "main" and the program quits once.
  const Case cases[] = {
      {"Ctrl+Q asks the newest window first and closes all once all agreed",
       {{Do::quit, "", {a2}, {}},
        {Do::agree, a2, {a1}, {}},
        {Do::agree, a1, {"main"}, {}},
        {Do::agree, "main", {}, {a2, a1, "main"}}},
       1},
      {"one Stay in any window keeps every window",
       {{Do::quit, "", {a2}, {}},
        {Do::agree, a2, {a1}, {}},
        {Do::stay, a1, {}, {}},
        // main's own close later: the app windows are asked again before anything closes
        {Do::agree, "main", {a2}, {}}},
       0},
      {"Stay then Ctrl+Q: the next quit asks again",
       {{Do::close, a1, {a1}, {}},
        {Do::stay, a1, {}, {}},
        {Do::quit, "", {a2}, {}},
        {Do::agree, a2, {a1}, {}},
        {Do::stay, a1, {}, {}}},
       0},
      {"Ctrl+Q, Stay, then Ctrl+W in main asks the app windows first, main last",
       {{Do::quit, "", {a2}, {}},
        {Do::stay, a2, {}, {}},
        {Do::close, "main", {a2}, {}},
        {Do::agree, a2, {a1}, {}},
        {Do::agree, a1, {"main"}, {}},
        {Do::agree, "main", {}, {a2, a1, "main"}}},
       1},
      {"closing the main window: a Stay in an app window keeps main, whose page is not asked",
       {{Do::close, "main", {a2}, {}}, {Do::stay, a2, {}, {}}, {Do::close, "main", {a2}, {}}},
       0},
      {"window.close() in main with app windows open: they are asked before it closes",
       {{Do::agree, "main", {a2}, {}},
        {Do::agree, a2, {a1}, {}},
        {Do::agree, a1, {}, {a2, a1, "main"}}},
       1},
      {"an app window closes alone when its page agrees",
       {{Do::close, a1, {a1}, {}}, {Do::agree, a1, {}, {a1}}, {Do::quit, "", {a2}, {}}},
       0},
  };
  app_origin_ = "https://app.example";
  for (const Case& c : cases) {
    // Each case runs a new application, since run() uses up the context and window numbers must
    // start at 1 again.
    context_ = quillmere::make_app_context();
    run([&c](FakePlatform& platform, Application&) {
      platform.commits[0]();
      // Two pop-ups from "main" become app-window-1 and app-window-2, the labels used by the
      // table.
      for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(platform.host().answer_new_window("main", sign_in_popup()).action,
                  NewWindowAction::app_popup);
      }
      std::map<std::string, FakeWindow*> windows{{"main", platform.windows[0]},
                                                 {"app-window-1", platform.windows[1]},
                                                 {"app-window-2", platform.windows[2]}};
      std::map<std::string, int> requests;
      int index = 0;
      for (const Step& step : c.steps) {
        const std::size_t closed_before = platform.closed_now.size();
        for (auto& [label, window] : windows) {
          // The count before the step is kept, so that only a request made by this step is seen as
          // an ask.
          requests[label] = window != nullptr ? window->close_requests : 0;
        }
        switch (step.what) {
          case Do::quit:
            platform.host().quit_requested();
            break;
          case Do::close:
            // The window's own close button: its page, unless the program asks others first.
            if (platform.host().close_requested(step.label)) {
              windows.at(step.label)->request_close();
            }
            break;
          case Do::agree:
            // The backend closes the window itself when the program says so.
            if (platform.host().page_agreed_to_close(step.label)) {
              platform.closed_now.push_back(step.label);
              platform.host().window_destroyed(step.label);
            }
            break;
          case Do::stay:
            // One refusal drops the whole round, so agreements given earlier do not count towards
            // the next quit.
            platform.host().page_kept_window(step.label);
            break;
        }
        std::vector<std::string> asked;
        for (auto& [label, window] : windows) {
          // Closed windows are found by label first, so their pointers are not followed below.
          const bool gone = std::find(platform.closed_now.begin(), platform.closed_now.end(),
                                      label) != platform.closed_now.end();
          // Requests to windows other than the one acted on are asks made by the program. The
          // step's own window is counted below, and only for a close.
          if (!gone && window->close_requests > requests[label] && label != step.label) {
            asked.push_back(label);
          }
          if (!gone && step.what == Do::close && label == step.label &&
              window->close_requests > requests[label]) {
            asked.push_back(label);
          }
        }
        // The order of the asks is the order of the steps: one page at a time.
        const std::vector<std::string> closed(
            platform.closed_now.begin() + static_cast<std::ptrdiff_t>(closed_before),
            platform.closed_now.end());
        EXPECT_EQ(asked, step.asked) << c.name << ", step " << index;
        EXPECT_EQ(closed, step.closed) << c.name << ", step " << index;
        for (const std::string& label : closed) {
          windows[label] = nullptr;
        }
        // Closed windows leave the map, so later steps do not read their counters.
        std::erase_if(windows, [](const auto& entry) { return entry.second == nullptr; });
        ++index;
      }
      // Quits are counted over the whole case: 1 where every window closed, 0 where any was kept.
      EXPECT_EQ(platform.quits, c.quits) << c.name;
    });
  }
}

TEST_F(ApplicationTest, QuitsWhenTheLastWindowHasClosed) {
  context_.config.app.windows = {window("main"), window("second")};
  run([](FakePlatform& platform, Application&) {
    // "second" exists only after this commit. Without it, destroying "main" would leave no window
    // open and quit too early.
    platform.commits[0]();
    platform.host().window_destroyed("main");
    EXPECT_EQ(platform.quits, 0);
    platform.host().window_destroyed("second");
    EXPECT_EQ(platform.quits, 1);
  });
}

TEST_F(ApplicationTest, TheSessionsEndClosesEveryWindowWithoutAskingAndCreatesNoMore) {
  context_.config.app.windows = {window("main"), window("second"), window("third")};
  run([](FakePlatform& platform, Application&) {
    // "second" is now created but not committed and "third" is still waiting, so the session ends
    // in the middle of start-up.
    platform.commits[0]();
    ASSERT_EQ(platform.windows.size(), 2U);
    platform.host().session_ending();
    for (const testing::FakeWindow* window : platform.windows) {
      // Each window is told once that the session ends, and no page gets the chance to hold it up.
      EXPECT_EQ(window->sessions_ended, 1);
      EXPECT_EQ(window->close_requests, 0);
    }
    platform.commits[1]();  // "second" committed while closing: "third" never comes
    EXPECT_EQ(platform.windows.size(), 2U);
    platform.host().window_destroyed("main");
    platform.host().window_destroyed("second");
    EXPECT_EQ(platform.quits, 1);
  });
  // Start-up never finished, so the hook must not have run.
  EXPECT_TRUE(hook_calls_.empty());
}

TEST_F(ApplicationTest, TheSessionsEndBeforeAnyWindowEndsTheLoop) {
  // No window is ever created, so no closing window could end the loop; session_ending has to quit
  // by itself.
  context_.config.app.windows = {window("main", false)};
  run([](FakePlatform& platform, Application&) {
    platform.host().session_ending();
    EXPECT_EQ(platform.quits, 1);
  });
}

// What the backend reports reaches the listeners of the web view's current document only, and a
// page's menu item activation toggles a check item before its "menu" event is sent.
TEST_F(ApplicationTest, HostEventsReachListenersUntilThePageChanges) {
  run([](FakePlatform& platform, Application&) {
    platform.commits[0]();
    PlatformHost& host = platform.host();
    auto& scripts = platform.windows[0]->web.scripts;
    // Plays a page calling the program: the command goes into the address and the arguments travel
    // as JSON text. The reply is parsed so that later calls can use its ids.
    const auto invoke = [&](std::string_view key, const nlohmann::json& args) {
      const std::string address = "nib-ipc://localhost/" + std::string(key);
      const std::string payload = args.dump();
      const ChannelReply reply =
          host.handle_channel_call({address, std::string_view("nib://localhost"), payload, "main"});
      EXPECT_TRUE(reply.ok) << key << ": " << reply.body;
      // EXPECT_TRUE does not stop the test, so a failed call is parsed as null instead of throwing
      // on a body that may not be JSON.
      return nlohmann::json::parse(reply.ok ? reply.body : "null");
    };
    // Handler numbers 5 and 6 come back in the delivered scripts, which shows which listener was
    // called. The first listens for events aimed at "main", the second for any target.
    invoke("plugin:event|listen", {{"event", "nib://resize"}, {"target", "main"}, {"handler", 5}});
    invoke("plugin:event|listen", {{"event", "nib://menu"}, {"target", "*"}, {"handler", 6}});

    host.window_event("main", window_events::Resized{{640, 480}});
    ASSERT_EQ(scripts.size(), 1U);
    EXPECT_NE(scripts[0].find(R"(deliver(5,{"event":"nib://resize")"), std::string::npos);
    // nlohmann::json keeps object keys sorted, so height is written before width.
    EXPECT_NE(scripts[0].find(R"("payload":{"height":480,"width":640})"), std::string::npos);

    const auto check =
        invoke("plugin:menu|new", {{"kind", "Check"}, {"options", {{"id", "wrap"}}}});
    const auto bar =
        invoke("plugin:menu|new", {{"kind", "Menu"}, {"options", {{"items", {check["rid"]}}}}});
    invoke("plugin:menu|set_as_window_menu", {{"rid", bar["rid"]}});
    // The item starts unchecked, so one activation must leave it checked, as the next call
    // confirms.
    host.menu_item_activated("main", check["rid"].get<std::uint64_t>());
    EXPECT_EQ(invoke("plugin:menu|is_checked", {{"rid", check["rid"]}}), true);
    ASSERT_EQ(scripts.size(), 2U);
    EXPECT_NE(scripts[1].find(R"(deliver(6,{"event":"nib://menu","id":2,"payload":"wrap"})"),
              std::string::npos)
        << scripts[1];
    EXPECT_EQ(platform.windows[0]->menu_bars.back(), "[*]");

    // A new document drops the old page's listeners, so the same two events now deliver nothing
    // and the count stays at 2.
    host.page_committed("main");
    host.window_event("main", window_events::Resized{{800, 600}});
    host.menu_item_activated("main", check["rid"].get<std::uint64_t>());
    EXPECT_EQ(scripts.size(), 2U);
  });
}

TEST_F(ApplicationTest, ServiceNamesAreUnique) {
  run([](FakePlatform& platform, Application& application) {
    platform.commits[0]();
    EXPECT_FALSE(application.add_service(std::make_unique<ScriptedService>("opener")));
    // "window" is refused although no test added it, so the application already holds a service of
    // that name.
    EXPECT_FALSE(application.add_service(std::make_unique<ScriptedService>("window")));
    EXPECT_TRUE(application.add_service(std::make_unique<ScriptedService>("extra")));
  });
}

using ApplicationDeathTest = ApplicationTest;

// EXPECT_EXIT runs its statement in a child process, which must end with code 101 and this one
// line on standard error. The second "main" fails only after commits[0], when its turn to be
// created comes.
TEST_F(ApplicationDeathTest, WindowAndHookFailuresAreFatal) {
  context_.config.app.windows = {window("main"), window("main")};
  EXPECT_EXIT(run([](FakePlatform& platform, Application&) { platform.commits[0](); }),
              ::testing::ExitedWithCode(101),
              "^Failed to setup app: a window labelled main already exists\n$");

  // The first run used up the child's context, not this one, which still lists "main" twice; a
  // fresh one lets the hook be reached.
  context_ = quillmere::make_app_context();
  EXPECT_EXIT(run([](FakePlatform& platform, Application&) { platform.commits[0](); },
                  [](App&) -> std::optional<std::string> { return "the hook gave up"; }),
              ::testing::ExitedWithCode(101), "^Failed to setup app: the hook gave up\n$");
}

TEST(BuilderDeathTest, RunsUntilTheLastWindowClosesThenExitsWithZero) {
  EXPECT_EXIT(
      {
        auto* platform = new FakePlatform();
        platform->after_ready = [](FakePlatform& p) {
          // This commit completes start-up, and destroying the only window then ends the loop.
          // Builder's run exits the process itself with code 0, so it needs a child process here.
          p.commits[0]();
          p.host().window_destroyed("main");
        };
        g_next_platform = platform;
        (void)Builder::default_builder().run(quillmere::make_app_context());
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(BuilderTest, BuildFailuresAreReturned) {
  g_next_platform = nullptr;
  // make_platform finds no platform and returns its error text, which run must hand back as the
  // message instead of exiting.
  EXPECT_EQ(Builder::default_builder().run(quillmere::make_app_context()).message,
            "no display in this test");

  g_next_platform = new FakePlatform();
  auto builder = Builder::default_builder();
  // The repeated name raises no error while the chain is built; it is reported later by run.
  builder.add_service(std::make_unique<ScriptedService>("opener"))
      .add_service(std::make_unique<ScriptedService>("opener"));
  EXPECT_EQ(std::move(builder).run(quillmere::make_app_context()).message,
            "a service named opener is already registered");

  // Refused before any platform is made: no window or engine starts.
  g_next_platform = nullptr;
  // With no platform set, a later check would give "no display in this test". Getting the browser
  // argument message instead proves that this check comes first.
  Context context = quillmere::make_app_context();
  // A copy of the first window that differs in its label and browser arguments, so the arguments
  // are what the two disagree on.
  WindowDefinition second = context.config.app.windows.at(0);
  second.label = "second";
  second.additional_browser_args = "--lang=de";
  context.config.app.windows.push_back(second);
  EXPECT_EQ(Builder::default_builder().run(std::move(context)).message,
            "the windows \"main\" and \"second\" ask for different browser arguments but "
            "share one data folder");
}

}  // namespace
}  // namespace nib
