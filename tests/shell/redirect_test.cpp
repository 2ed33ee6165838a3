/*
 * Checks the scripts that send the main window to the hosted app, at the start and for a link, and
 * the exit when that window is absent. FakeWindow records the scripts handed to its web view, and
 * the tests compare that list after the calls.
 */
#include <gtest/gtest.h>

#include "src/hosted_app_url.h"
#include "src/redirect_main_window.h"
#include "tests/shell/fakes.h"

namespace quillmere {
namespace {

TEST(RedirectScript, IsExactlyTheReplaceCallWithTheHostedAddress) {
  EXPECT_EQ(redirect_script(), "window.location.replace('" + std::string(kHostedAppUrl) + "')");
  EXPECT_EQ(kHostedAppUrl, QM_HOSTED_APP_URL);
}

TEST(RedirectMainWindow, EvaluatesTheScriptOnceAndIgnoresItsFailure) {
  nib::WindowRegistry windows;
  auto window = std::make_unique<nib::testing::FakeWindow>();
  // The registry takes ownership of the window, so a raw pointer is kept to read the fake
  // afterwards; it is valid while the registry holds the window.
  auto* main = window.get();
  main->web.evaluation_error = "page is gone";
  windows.add("main", {"main"}, std::move(window));
  nib::App app(windows);

  EXPECT_EQ(redirect_main_window(app), std::nullopt);
  // Comparing the whole list also proves that there was no second attempt after the error.
  EXPECT_EQ(main->web.scripts, (std::vector<std::string>{redirect_script()}));
}

TEST(RedirectMainWindow, ALinkChoosesWhereTheStartPageGoesAndWhereTheRunningWindowGoes) {
  nib::WindowRegistry windows;
  auto window = std::make_unique<nib::testing::FakeWindow>();
  auto* main = window.get();
  windows.add("main", {"main"}, std::move(window));
  nib::App app(windows);
  const std::string hosted(kHostedAppUrl);

  EXPECT_EQ(redirect_main_window_to(hosted + "/invoice/42?tab=notes#top")(app), std::nullopt);
  open_link_in_main_window(app, "ledgerlark://invoice/7", "ledgerlark");
  open_link_in_main_window(app, "ledgerlark://user@evil.example/", "ledgerlark");
  open_link_in_main_window(app, "https://evil.example/", "ledgerlark");  // not a link: nothing
  open_link_in_main_window(app, "ledgerlark://invoice/7", "");           // no scheme: nothing
  // Five calls leave three scripts. A replace drops the start page from the history, an assign
  // keeps the running page there. The link with user information goes to the hosted root.
  EXPECT_EQ(main->web.scripts,
            (std::vector<std::string>{
                "window.location.replace('" + hosted + "/invoice/42?tab=notes#top')",
                "window.location.assign('" + hosted + "/invoice/7')",
                "window.location.assign('" + hosted + "/')",
            }));
}

TEST(RedirectMainWindowDeathTest, NoWebviewWindowMainIsFatal) {
  nib::WindowRegistry absent;
  nib::WindowRegistry mislabelled;
  // A web view labelled main inside a window labelled frame does not count.
  mislabelled.add("frame", {"main"}, std::make_unique<nib::testing::FakeWindow>());
  for (nib::WindowRegistry* windows : {&absent, &mislabelled}) {
    nib::App app(*windows);
    // The statement runs in a child process, so its exit does not end this loop.
    EXPECT_EXIT(redirect_main_window(app), ::testing::ExitedWithCode(101),
                "^a required value is absent: the web-view window \"main\"\n$");
  }
}

}  // namespace
}  // namespace quillmere
