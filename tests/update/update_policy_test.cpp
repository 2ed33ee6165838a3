/*
 * Follows an update through the program's decisions: when to check, whether updates are on at all,
 * what the bar says, what is applied at exit and how the user's address survives the restart. The
 * schedule keeps state between events, so its rows are sequences; the switch and the exit decision
 * are single calls on plain values. The restart note alone goes through the disk, in a temporary
 * folder that its test creates and removes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "nib/text/catalogue.h"
#include "nib/update/program_replacement.h"
#include "nib/update/update_offer.h"
#include "nib/update/update_schedule.h"
#include "nib/update/update_switch.h"

namespace nib::update {
namespace {

using std::chrono::seconds;

TEST(UpdateSchedule, FirstCheckAfterTheHostedAppLoadsThenEveryIntervalUntilAnUpdateIsReady) {
  using E = ScheduleEvent;
  const std::optional<seconds> none;
  const struct {
    const char* what;
    // Each event is paired with the wait the schedule must answer. Zero seconds means check at
    // once; empty means that the event sets no new wait.
    std::vector<std::pair<E, std::optional<seconds>>> steps;
  } cases[] = {
      {"start, then nothing new or a failure, each waiting the interval",
       {{E::page_loaded_on_hosted_app, seconds(0)},
        {E::page_loaded_on_hosted_app, none},
        {E::check_done, kCheckInterval},
        {E::check_done, kCheckInterval}}},
      {"pages loaded later do not check sooner",
       {{E::page_loaded_on_hosted_app, seconds(0)},
        {E::check_done, kCheckInterval},
        {E::page_loaded_on_hosted_app, none}}},
      {"ready: no more checks, whatever comes",
       {{E::page_loaded_on_hosted_app, seconds(0)},
        {E::update_ready, none},
        {E::check_done, none},
        {E::page_loaded_on_hosted_app, none}}},
  };
  for (const auto& c : cases) {
    // A new schedule for each row, but one for all its steps, because an answer depends on what
    // came before: the first page load gives 0 seconds, the second gives nothing, and after
    // update_ready even check_done gives nothing.
    UpdateSchedule schedule;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      EXPECT_EQ(schedule.on(c.steps[i].first), c.steps[i].second) << c.what << ", step " << i;
    }
  }
  EXPECT_EQ(kCheckInterval, std::chrono::hours(4));
}

TEST(UpdateSchedule, OnlyThePagesOfTheHostedAppStartTheChecks) {
  constexpr std::string_view kApp = "https://app.example";
  EXPECT_TRUE(is_hosted_app_page("https://app.example/inbox?x=1", kApp));
  // Host case and the default port 443 make no difference, so comparing the text alone would
  // wrongly turn this page away.
  EXPECT_TRUE(is_hosted_app_page("https://APP.example:443/", kApp));
  EXPECT_TRUE(is_hosted_app_page("http://127.0.0.1:47631/", "http://127.0.0.1:47631"));
  // The first address begins with the app's whole origin, so a plain prefix test would accept it.
  // The last has the right host but carries user info.
  for (const char* other :
       {"https://app.example.evil/", "http://app.example/", "https://app.example:8443/",
        "about:blank", "", "nib://localhost/", "https://user@app.example/"}) {
    EXPECT_FALSE(is_hosted_app_page(other, kApp)) << other;
  }
}

TEST(UpdateSwitch, UpdatesAreOffWithoutAFeedByEitherPolicyOrInAReadOnlyInstall) {
  const struct {
    // In order: a feed exists, the install can be written to, then the two policy values. Either
    // value at 0 turns updates off; unset or nonzero, such as 1 and 7, leaves them on.
    UpdateFacts facts;
    UpdatesOff expected;
  } cases[] = {
      {{true, true, std::nullopt, std::nullopt}, UpdatesOff::no},
      {{true, true, 1U, 7U}, UpdatesOff::no},
      {{false, true, std::nullopt, std::nullopt}, UpdatesOff::no_feed},
      {{true, true, 0U, std::nullopt}, UpdatesOff::turned_off},
      {{true, true, std::nullopt, 0U}, UpdatesOff::turned_off},
      // The user's own value does not undo the machine's.
      {{true, true, 1U, 0U}, UpdatesOff::turned_off},
      {{true, true, 0U, 1U}, UpdatesOff::turned_off},
      {{true, false, std::nullopt, std::nullopt}, UpdatesOff::install_read_only},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(updates_off(c.facts), c.expected) << updates_off_text(c.expected);
  }
  // Policies are stored under this name, so a rename would leave those already set unread.
  EXPECT_EQ(kUpdatesPolicyValue, "Updates");
}

TEST(UpdateOffer, TheBarsTextsAndWhatEachAnswerAppliesWhenTheProgramEnds) {
  EXPECT_EQ(ready_bar_text("Ledger Lärk", "2.4.0"), "Ledger Lärk 2.4.0 is ready");
  EXPECT_EQ(nib::texts::word(nib::texts::Key::update_restart_now), "Restart now");
  EXPECT_EQ(nib::texts::word(nib::texts::Key::update_later), "Later");
  using A = ApplyAtExit;
  using B = BarAnswer;
  const struct {
    bool ready;
    // With an update ready and the window closed, no answer counts like "Later": it installs
    // without restarting.
    B answer;
    bool window_closed;
    A expected;
  } cases[] = {
      {true, B::restart_now, true, A::install_and_restart},
      {true, B::later, true, A::install},
      {true, B::none, true, A::install},
      // The page kept the window open after "Restart now", or a fatal error ended the program.
      {true, B::restart_now, false, A::nothing},
      {true, B::later, false, A::nothing},
      {false, B::none, true, A::nothing},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(apply_at_exit(c.ready, c.answer, c.window_closed), c.expected)
        << c.ready << " " << static_cast<int>(c.answer) << " " << c.window_closed;
  }
}

TEST(ProgramReplacement, TheRestartNoteIsWrittenWholeAndReadBack) {
  const auto folder = std::filesystem::path(testing::TempDir()) / "restart-note-test";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(write_restart_note(folder, 1000, "https://app.example/inbox"));
  // Binary mode keeps the note's closing line break as written; restart_address refuses a note
  // without one.
  std::ifstream file(folder / std::string(kRestartNoteFileName), std::ios::binary);
  const std::string note{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  EXPECT_EQ(restart_address(note, 1010, "https://app.example"), "https://app.example/inbox");
  // Once the write reports success, no partial file may remain beside the note.
  EXPECT_FALSE(std::filesystem::exists(folder / "restart-address.part"));
  // A missing folder is not created; the write returns false.
  EXPECT_FALSE(write_restart_note(folder / "missing", 1000, "https://app.example/"));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace nib::update
