/*
 * Checks how page listeners are registered, reached and removed, and how window events become
 * named JSON payloads. Commands go straight to the event group, listeners are kept in a bus, and
 * an emit becomes delivery scripts for the web views of the registry. FakeWebview stores those
 * scripts, so the tests read delivery from their count and text instead of running them. The last
 * test needs no windows: it compares the name and payload made for each window event in its table.
 */
#include "nib/shell/groups/event/event_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "nib/shell/groups/event/host_events.h"
#include "tests/shell/fakes.h"

namespace nib {
namespace {

using nlohmann::json;
using testing::FakeWindow;

// Two windows, "main" and "other", each with one web view of the same label.
class EventCommandsTest : public ::testing::Test {
 protected:
  EventCommandsTest() { std::tie(main_, other_) = testing::add_main_and_other(windows_); }

  // One label serves as both window and web view of the caller, which works because the fixture
  // gives the two the same name.
  CommandResult call(std::string_view command, const json& args, std::string_view from = "main") {
    return group_.handle(command, args, CallContext{from, from, {}});
  }
  // Returns the listener id from the reply, which unlisten later takes as `eventId`. The handler
  // is the caller's own number and comes back as the first argument of deliver().
  std::uint64_t listen(std::string_view event, std::string_view target, int handler,
                       std::string_view from = "main") {
    return call("listen", {{"event", event}, {"target", target}, {"handler", handler}}, from)
        .value()
        .get<std::uint64_t>();
  }

  // The bus is built on the registry and the group on the bus, so this order has to stay.
  WindowRegistry windows_;
  EventBus bus_{windows_};
  EventCommands group_{bus_};
  FakeWindow* main_;
  FakeWindow* other_;
};

TEST(EventNames, OnlyLettersDigitsAndFourMarks) {
  for (const char* name : {"a", "my-event", "nib://resize", "A_b:c/d-9"}) {
    EXPECT_TRUE(is_valid_event_name(name)) << name;
  }
  // The "é" shows that a letter outside ASCII does not count as a letter here.
  for (const char* name : {"", "has space", "dot.ted", "é", "a\nb", "semi;colon", "<x>"}) {
    EXPECT_FALSE(is_valid_event_name(name)) << name;
  }
}

TEST_F(EventCommandsTest, EmitReachesEveryListenerOfTheNameInEveryWebview) {
  const auto first = listen("saved", "*", 7);
  listen("saved", "main", 8, "other");
  listen("other-name", "*", 9);
  ASSERT_TRUE(call("emit", {{"event", "saved"}, {"payload", {{"n", 1}}}}).ok());

  // Handler 9 listens for another name, so main gets one script, not two.
  ASSERT_EQ(main_->web.scripts.size(), 1U);
  // The whole text is pinned. The script first tests the page's origin and its channel object, so
  // it does nothing in a page of another origin; then it passes the handler number and the event
  // with the listener's id.
  EXPECT_EQ(main_->web.scripts[0],
            "if(window.location.origin===\"nib://localhost\"&&window.__nibChannel)"
            "window.__nibChannel.deliver(7,{\"event\":\"saved\",\"id\":" +
                std::to_string(first) + ",\"payload\":{\"n\":1}});");
  ASSERT_EQ(other_->web.scripts.size(), 1U);
  EXPECT_NE(other_->web.scripts[0].find("deliver(8,"), std::string::npos);
}

TEST_F(EventCommandsTest, EmitToReachesOnlyThoseOfTheTarget) {
  listen("ping", "*", 1);      // main, any target
  listen("ping", "other", 2);  // main, asked for "other"
  listen("ping", "nobody", 3);
  listen("ping", "nobody", 4, "other");
  call("emit_to", {{"target", "other"}, {"event", "ping"}});
  // "*" and "other" in main; in web view "other" every listener of the name.
  ASSERT_EQ(main_->web.scripts.size(), 2U);
  // Scripts keep the order in which the listeners were added, so 1 comes before 2, and the target
  // "nobody" leaves 3 out.
  EXPECT_NE(main_->web.scripts[0].find("deliver(1,"), std::string::npos);
  EXPECT_NE(main_->web.scripts[1].find("deliver(2,"), std::string::npos);
  ASSERT_EQ(other_->web.scripts.size(), 1U);
  EXPECT_NE(other_->web.scripts[0].find("deliver(4,"), std::string::npos);
}

TEST_F(EventCommandsTest, UnlistenAndDroppedWebviewsStopDelivery) {
  const auto id = listen("tick", "*", 1);
  listen("tick", "*", 2);
  listen("tick", "*", 3, "other");
  // Another web view cannot drop main's listener, the wrong name drops nothing.
  EXPECT_TRUE(call("unlisten", {{"event", "tick"}, {"eventId", id}}, "other").ok());
  EXPECT_TRUE(call("unlisten", {{"event", "tock"}, {"eventId", id}}).ok());
  // An unlisten that matches nothing still succeeds, so the count is what shows that all three
  // listeners remain.
  EXPECT_EQ(bus_.listeners().size(), 3U);
  EXPECT_TRUE(call("unlisten", {{"event", "tick"}, {"eventId", id}}).ok());
  bus_.drop_webview("other");  // the page navigated

  call("emit", {{"event", "tick"}});
  // Handler 1 was unlistened and 3 went with its web view, which leaves 2.
  ASSERT_EQ(main_->web.scripts.size(), 1U);
  EXPECT_NE(main_->web.scripts[0].find("deliver(2,"), std::string::npos);
  EXPECT_TRUE(other_->web.scripts.empty());
}

TEST_F(EventCommandsTest, PayloadsAreEscapedIntoTheDeliveryScript) {
  listen("say", "*", 1);
  call("emit", {{"event", "say"}, {"payload", "</script>\u2028\"'); alert(1); ('"}});
  ASSERT_EQ(main_->web.scripts.size(), 1U);
  const std::string& script = main_->web.scripts[0];
  // The line separator and the double quote must arrive as backslash escapes, so that the text
  // cannot end its string literal early. The raw string here holds those backslashes as they are.
  EXPECT_NE(script.find(R"("payload":"</script>\u2028\"'); alert(1); ('")"), std::string::npos)
      << script;
}

TEST_F(EventCommandsTest, BadArguments) {
  const std::pair<std::pair<const char*, json>, const char*> cases[] = {
      {{"listen", {{"event", "a b"}, {"target", "*"}, {"handler", 1}}},
       "invalid args for command plugin:event|listen: argument `event` must be a non-empty name "
       "of letters, digits and the characters \"-\", \"/\", \":\", \"_\""},
      {{"listen", {{"event", "a"}, {"handler", 1}}},
       "invalid args for command plugin:event|listen: missing required argument `target`"},
      {{"listen", {{"event", "a"}, {"target", "*"}, {"handler", -1}}},
       "invalid args for command plugin:event|listen: argument `handler` must be a whole number "
       "from 0 to 9007199254740991"},
      {{"unlisten", {{"event", "a"}}},
       "invalid args for command plugin:event|unlisten: missing required argument `eventId`"},
      {{"emit", {{"event", ""}}},
       "invalid args for command plugin:event|emit: argument `event` must be a non-empty name of "
       "letters, digits and the characters \"-\", \"/\", \":\", \"_\""},
      {{"emit_to", {{"event", "a"}}},
       "invalid args for command plugin:event|emit_to: missing required argument `target`"},
  };
  for (const auto& [call_args, error] : cases) {
    // Commands are given here without a prefix, yet the errors name the full key, such as
    // plugin:event|listen.
    const CommandResult result = call(call_args.first, call_args.second);
    ASSERT_FALSE(result.ok()) << call_args.first;
    EXPECT_EQ(result.error(), error);
  }
}

TEST(HostEvents, NamesAndPayloads) {
  namespace ev = window_events;
  // Events without data carry a null payload, not an empty object. Positions can be negative, as
  // -5 in the move case.
  const std::pair<WindowEvent, std::pair<const char*, json>> cases[] = {
      {ev::Resized{{800, 600}}, {"nib://resize", {{"width", 800}, {"height", 600}}}},
      {ev::Moved{{-5, 7}}, {"nib://move", {{"x", -5}, {"y", 7}}}},
      {ev::Focused{}, {"nib://focus", nullptr}},
      {ev::Blurred{}, {"nib://blur", nullptr}},
      {ev::CloseRequested{}, {"nib://close-requested", nullptr}},
      {ev::Destroyed{}, {"nib://destroyed", nullptr}},
      {ev::ScaleFactorChanged{2, {2400, 1600}},
       {"nib://scale-change",
        {{"scaleFactor", 2.0}, {"size", {{"width", 2400}, {"height", 1600}}}}}},
      {ev::ThemeChanged{Theme::dark}, {"nib://theme-changed", "dark"}},
      {ev::DragEntered{{"/a b.txt"}, {3, 4}},
       {"nib://drag-enter", {{"paths", {"/a b.txt"}}, {"position", {{"x", 3}, {"y", 4}}}}}},
      {ev::DragOver{{5, 6}}, {"nib://drag-over", {{"position", {{"x", 5}, {"y", 6}}}}}},
      {ev::DragDropped{{"/x", "/y"}, {1, 2}},
       {"nib://drag-drop", {{"paths", {"/x", "/y"}}, {"position", {{"x", 1}, {"y", 2}}}}}},
      {ev::DragLeft{}, {"nib://drag-leave", nullptr}},
  };
  for (const auto& [event, expected] : cases) {
    const HostEvent described = host_event(event);
    EXPECT_EQ(described.name, expected.first);
    EXPECT_EQ(described.payload, expected.second) << expected.first;
  }
}

}  // namespace
}  // namespace nib
