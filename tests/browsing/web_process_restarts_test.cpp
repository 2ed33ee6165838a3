/*
 * Checks when a web process that has ended is reloaded and when the error page takes its place.
 * process_ended() gets the time of each end, counts the recent ones and answers with the action;
 * the third end within a minute shows the error page and clears the count, as reset() also does.
 */
#include "nib/browsing/web_process_restarts.h"

#include <gtest/gtest.h>

namespace nib {
namespace {

using std::chrono::seconds;
using Action = WebProcessEndAction;

TEST(WebProcessRestarts, ThirdEndWithinAMinuteShowsTheErrorPage) {
  struct Case {
    const char* name;
    std::vector<int> end_seconds;
    std::vector<Action> expected;
  };
  const Case cases[] = {
      {"one end reloads", {0}, {Action::reload}},
      {"three quick ends", {0, 1, 2}, {Action::reload, Action::reload, Action::show_error_page}},
      {"spread over more than a minute",
       {0, 40, 61, 90, 130},
       {Action::reload, Action::reload, Action::reload, Action::show_error_page, Action::reload}},
      {"the window is a full minute",
       {0, 30, 60},
       {Action::reload, Action::reload, Action::reload}},
      {"counting restarts after the error page",
       {0, 1, 2, 3, 4, 5},
       {Action::reload, Action::reload, Action::show_error_page, Action::reload, Action::reload,
        Action::show_error_page}},
  };
  for (const Case& c : cases) {
    // Ends add up inside the object, so each case needs a new one.
    WebProcessRestarts restarts;
    const auto start = WebProcessRestarts::Clock::time_point{} + std::chrono::hours(1);
    std::vector<Action> actions;
    for (int at : c.end_seconds) {
      actions.push_back(restarts.process_ended(start + seconds(at)));
    }
    EXPECT_EQ(actions, c.expected) << c.name;
  }
}

TEST(WebProcessRestarts, RetryStartsTheCountAfresh) {
  WebProcessRestarts restarts;
  const auto start = WebProcessRestarts::Clock::time_point{};
  EXPECT_EQ(restarts.process_ended(start), Action::reload);
  EXPECT_EQ(restarts.process_ended(start + seconds(1)), Action::reload);
  // Without this call the end at second 2 would be the third within a minute and give
  // show_error_page.
  restarts.reset();
  EXPECT_EQ(restarts.process_ended(start + seconds(2)), Action::reload);
  EXPECT_EQ(restarts.process_ended(start + seconds(3)), Action::reload);
}

}  // namespace
}  // namespace nib
