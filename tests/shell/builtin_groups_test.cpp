/*
 * Checks the window, webview and app command groups by sending command keys straight to a router,
 * as if the call came from the window "main". The fixture fills a registry with two fake windows,
 * registers the built-in groups over it, and the tests read back JSON values or error texts. Two
 * tests walk the grant list compiled into the application, so a grant without a working command
 * shows up here. The others pin exact answers, which come from the fakes and the application
 * context.
 */
#include "nib/shell/builtin_groups.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "capabilities/compiled_access.h"
#include "nib/acl/command_key.h"
#include "src/app_context.h"
#include "tests/shell/fakes.h"

namespace nib {
namespace {

using nlohmann::json;
using testing::FakeDisplays;
using testing::FakeWindow;

class BuiltinGroupsTest : public ::testing::Test {
 protected:
  BuiltinGroupsTest() : context_(quillmere::make_app_context()) {
    std::tie(main_, other_) = testing::add_main_and_other(windows_);
    // Both fakes start with the title "quillmere"; a different one lets the label tests tell which
    // window answered.
    other_->window_title = "second";
    register_builtin_groups(router_, context_, windows_, displays_, state_);
  }

  CommandResult call(std::string_view key, const json& args = json::object()) {
    return router_.dispatch(key, args, CallContext{"main", "main", {}});
  }

  // Order matters: state_ is built from windows_, so the registry has to be declared first. The
  // router comes after everything the groups are registered with, so it is destroyed before them.
  Context context_;
  WindowRegistry windows_;
  FakeDisplays displays_;
  HostState state_{windows_};
  CommandRouter router_;
  FakeWindow* main_;
  FakeWindow* other_;
};

TEST_F(BuiltinGroupsTest, EveryGrantedCommandOfTheBuiltInGroupsExists) {
  int checked = 0;
  for (const auto& grant : quillmere::resolved_access().grants) {
    const auto group = acl::plugin_short_name(grant.key);
    if (group != "window" && group != "webview" && group != "app") {
      continue;
    }
    json args = json::object();
    // This command needs a point: without x and y it answers with a missing-argument error, which
    // the check below would count as a failure.
    if (grant.key == "plugin:window|monitor_from_point") {
      args = {{"x", 1}, {"y", 1}};
    }
    const CommandResult result = call(grant.key, args);
    // cursor_position cannot succeed here, since FakeDisplays reports no pointer, so its own error
    // counts as an answer.
    const bool answered = result.ok() || result.error() == "the pointer position is not available";
    EXPECT_TRUE(answered) << grant.key << ": " << (result.ok() ? "" : result.error());
    ++checked;
  }
  // 35 keys in these groups; the exact count keeps the loop from passing with nothing checked.
  EXPECT_EQ(checked, 26 + 4 + 5);
}

// Called with no arguments, each granted key answers or names what it is missing; only the tray
// group, which the framework does not have, is not found.
TEST_F(BuiltinGroupsTest, NoGrantedKeyIsNotFoundButTray) {
  int granted = 0;
  for (const auto& grant : quillmere::resolved_access().grants) {
    // Counted before the opener keys are skipped, so the total of 88 below covers the whole grant
    // list.
    ++granted;
    const auto group = acl::plugin_short_name(grant.key);
    if (group == "opener") {
      continue;  // a service the program adds, not a built-in group
    }
    const CommandResult result = call(grant.key);
    const std::string error = result.ok() ? "" : result.error();
    if (group == "tray") {
      EXPECT_EQ(error, "plugin tray not found") << grant.key;
    } else {
      // An error such as a missing argument passes, since it shows that the command was found.
      EXPECT_EQ(error.find("not found"), std::string::npos) << grant.key << ": " << error;
    }
  }
  EXPECT_EQ(granted, 88);
}

TEST_F(BuiltinGroupsTest, WindowQueriesActOnTheCallingWindowUnlessLabelled) {
  EXPECT_EQ(call("plugin:window|title").value(), "quillmere");
  EXPECT_EQ(call("plugin:window|title", {{"label", "other"}}).value(), "second");
  EXPECT_EQ(call("plugin:window|title", {{"label", "ghost"}}).error(), "window not found: ghost");
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(call("plugin:window|inner_position").value(), (json{{"x", 10}, {"y", 20}}));
  EXPECT_EQ(call("plugin:window|outer_size").value(), (json{{"width", 1200}, {"height", 820}}));
  EXPECT_EQ(call("plugin:window|scale_factor").value(), 1.5);
  EXPECT_EQ(call("plugin:window|theme").value(), "dark");
  EXPECT_EQ(call("plugin:window|current_monitor").value(), nullptr);
  EXPECT_EQ(call("plugin:window|get_all_windows").value(), (json{"main", "other"}));
}

TEST_F(BuiltinGroupsTest, ToggleMaximizeOnlyForResizableWindows) {
  EXPECT_TRUE(call("plugin:window|internal_toggle_maximize").ok());
  EXPECT_TRUE(main_->maximized);
  call("plugin:window|internal_toggle_maximize");
  EXPECT_FALSE(main_->maximized);

  other_->resizable = false;
  call("plugin:window|internal_toggle_maximize", {{"label", "other"}});
  EXPECT_FALSE(other_->maximized);
}

TEST_F(BuiltinGroupsTest, MonitorsAndPointer) {
  const json monitor = call("plugin:window|primary_monitor").value();
  EXPECT_EQ(monitor["name"], "screen");
  EXPECT_EQ(monitor["size"], (json{{"width", 1920}, {"height", 1080}}));
  EXPECT_EQ(monitor["workArea"]["size"], (json{{"width", 1920}, {"height", 1040}}));
  EXPECT_EQ(monitor["scaleFactor"], 1.0);
  EXPECT_EQ(call("plugin:window|available_monitors").value().size(), 1U);
  // 5000 lies to the right of the 1920 wide screen, and a point on no monitor answers null rather
  // than an error.
  EXPECT_EQ(call("plugin:window|monitor_from_point", {{"x", 5000}, {"y", 1}}).value(), nullptr);
  // `y` is missing here as well, but the wrong type of `x` is reported first.
  EXPECT_EQ(call("plugin:window|monitor_from_point", {{"x", "a"}}).error(),
            "invalid args for command plugin:window|monitor_from_point: argument `x` must be a "
            "number");
  EXPECT_EQ(call("plugin:window|monitor_from_point", {{"x", 1}}).error(),
            "invalid args for command plugin:window|monitor_from_point: missing required "
            "argument `y`");
  EXPECT_EQ(call("plugin:window|cursor_position").error(), "the pointer position is not available");
}

TEST_F(BuiltinGroupsTest, WebviewsAndApplication) {
  EXPECT_EQ(call("plugin:webview|get_all_webviews").value(),
            (json{{{"label", "main"}, {"windowLabel", "main"}},
                  {{"label", "other"}, {"windowLabel", "other"}}}));
  EXPECT_EQ(call("plugin:webview|webview_size").value(), (json{{"width", 1200}, {"height", 800}}));
  EXPECT_EQ(call("plugin:webview|webview_position", {{"label", "nope"}}).error(),
            "webview not found: nope");
  EXPECT_EQ(call("plugin:webview|internal_toggle_devtools").value(), nullptr);

  EXPECT_EQ(call("plugin:app|name").value(), "quillmere");
  EXPECT_EQ(call("plugin:app|version").value(), "0.1.0");
  EXPECT_EQ(call("plugin:app|identifier").value(), "com.quillmere.app");
  EXPECT_EQ(call("plugin:app|nib_version").value(), "0.1.0");
  EXPECT_EQ(call("plugin:app|bundle_type").value(), nullptr);  // not stamped by a packager
  EXPECT_EQ(call("plugin:app|default_window_icon").error(),
            "Command plugin:app|default_window_icon not found");
}

}  // namespace
}  // namespace nib
