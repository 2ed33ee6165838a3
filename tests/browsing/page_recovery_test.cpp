/*
 * Drives the recovery logic with scripted engine events and compares the step it returns for each.
 * Events are plain values with a time in seconds, so hangs and repeated crashes are played without
 * waiting. One helper turns a script into a list of strings, one per event, which the tables
 * compare as a whole. Each script starts with a fresh recovery object, and what an event does
 * depends on those before it: earlier failures, commits, hang reports and prompts still open.
 */
#include "nib/browsing/page_recovery.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace nib {
namespace {

using Clock = WebProcessRestarts::Clock;
using std::chrono::seconds;

// The address handed over with failed loads and ended processes, so an expected step with another
// address must have got it from a commit.
constexpr const char* kApp = "https://app.example/notes?id=1";

// One event the engine reported, already in the recovery's terms.
struct Event {
  enum Kind {
    load_failed,
    certificate,
    committed,
    process,
    network_back,
    reload,
    responsive,  // the hanging page responds again
    wait,        // the user answers the unresponsive prompt
    reload_answer,
    asking,   // whether the prompt is to show ("asking" or "not asking")
    prompt,   // one of the program's prompts for the page opens
    answer,   // the oldest prompt still open is answered; `hangs`: the page does not respond
    taken,    // how many prompts were taken away unanswered so far ("taken N")
    refused,  // the engine refused the error page
  } kind;
  // Empty for a load that ended without a failure to show, such as a cancelled one; the recovery
  // then returns nothing.
  std::optional<PageFailure> failure{};
  // Read by process events only. The default lets {E::process} stand for the page's own process
  // ending at second 0.
  ProcessEnd end = ProcessEnd::page_process_ended;
  // Counted from the start of the script, not from the previous event. Only process ends, answers
  // to the unresponsive question and answered prompts pass it on.
  int at_seconds = 0;
  bool bypass_cache = false;
  const char* address = "";  // a commit's
  bool hangs = false;
};

// The action of each event, as "action address" ("-" for events that return none).
std::vector<std::string> play(const std::vector<Event>& events) {
  PageRecovery recovery([] { return Color{1, 2, 3, 255}; });
  // An hour past the clock's epoch, so that second 0 differs from a default-constructed time
  // point.
  const auto start = Clock::time_point{} + std::chrono::hours(1);
  std::vector<std::string> steps;
  std::vector<PagePrompts::Id> prompts;
  // The prompts' callbacks count into this variable by reference, so a script can ask at a later
  // event how many were taken away.
  int taken = 0;
  for (const Event& e : events) {
    PageStep step;
    switch (e.kind) {
      case Event::prompt:
        // The callback is what the recovery runs to take the prompt away. The returned id is kept
        // for the answer, also after the prompt was taken away, so a script can answer too late.
        prompts.push_back(recovery.prompt_opened([&taken] { ++taken; }));
        steps.emplace_back("-");
        continue;
      case Event::answer:
        // Needs an earlier prompt event that is still unanswered, as front() of an empty vector is
        // undefined. The second argument says whether the page responds, the opposite of the
        // event's flag.
        step = recovery.prompt_closed(prompts.front(), !e.hangs, start + seconds(e.at_seconds));
        prompts.erase(prompts.begin());
        break;
      case Event::taken:
        steps.push_back("taken " + std::to_string(taken));
        continue;
      case Event::load_failed:
        step = recovery.load_failed(e.failure, kApp, "refused");
        break;
      case Event::certificate:
        step = recovery.certificate_refused(kApp, "expired");
        break;
      case Event::committed:
        recovery.committed(e.address);
        // Calls that return no step still add an entry, which keeps the expected list aligned with
        // the events.
        steps.emplace_back("-");
        continue;
      case Event::responsive:
        recovery.page_responsive();
        steps.emplace_back("-");
        continue;
      case Event::refused:
        recovery.error_page_refused();
        steps.emplace_back("-");
        continue;
      case Event::asking:
        steps.emplace_back(recovery.asking_whether_to_wait() ? "asking" : "not asking");
        continue;
      case Event::wait:
      case Event::reload_answer:
        step = recovery.unresponsive_answered(
            e.kind == Event::wait ? UnresponsiveAnswer::wait : UnresponsiveAnswer::reload,
            start + seconds(e.at_seconds));
        break;
      case Event::process:
        step = recovery.process_ended(e.end, kApp, start + seconds(e.at_seconds));
        break;
      case Event::network_back:
        step = recovery.network_back();
        break;
      case Event::reload:
        step = recovery.reload_requested(e.bypass_cache);
        break;
    }
    // Indexed by the numeric value of the action, so the names must stay in the order of
    // PageAction's enumerators. An action added there needs its name at the same position here.
    static constexpr const char* kNames[] = {"nothing", "error-page", "reload", "reload-bypass",
                                             "retry",   "recreate",   "watch",  "ask"};
    // A new view can come with an error page to show in it at once, which reads "recreate with
    // error-page" and then the address. For other actions the HTML is left out of the string.
    steps.push_back(
        std::string(kNames[static_cast<int>(step.action)]) +
        (step.action == PageAction::recreate_view && !step.html.empty() ? " with error-page" : "") +
        (step.address.empty() ? "" : " " + step.address));
  }
  return steps;
}

// The error page commits like any other page. The first commit after a failed load is therefore
// taken as the error page's own, and only the next one as the user having moved on. If the engine
// refuses the error page, that expectation has to be dropped, or the commit of an ordinary page
// would be mistaken for it and F5 would retry the failed address.
TEST(PageRecovery, EventsAndTheirSteps) {
  const std::string error = std::string("error-page ") + kApp;
  const std::string retry = std::string("retry ") + kApp;
  const std::string reload = std::string("reload ") + kApp;
  const std::string recreate = std::string("recreate ") + kApp;
  using E = Event;
  const auto no_connection = PageFailure::no_connection;
  // The two lists have equal length: the step at an index belongs to the event at that index.
  struct Case {
    const char* name;
    std::vector<Event> events;
    std::vector<std::string> expected;
  };
  // A hang is asked about five seconds after its first report: reports at 0, 3, 5 and 8 give
  // watch, nothing, ask, nothing. Waiting at 7 starts the count again, so 10 is too early and 12
  // asks. A response or a new document ends the count. Ended processes are counted within a minute
  // instead: at 0, 61, 70 and 80 the first has dropped out by 61, so 80 is the third and brings
  // the error page. Hang reports are not part of that count.
  const Case cases[] = {
      {"a refused load shows the error page; network back and F5 retry it",
       {{E::load_failed, no_connection}, {E::committed}, {E::network_back}, {E::reload}},
       {error, "-", retry, retry}},
      {"a refused error page leaves the page that showed: F5 reloads it, the network retries "
       "nothing",
       {{E::load_failed, no_connection},
        {E::refused},
        {E::committed},
        {E::network_back},
        {E::reload}},
       {error, "-", "-", "nothing", "reload"}},
      {"another page committing leaves the error page",
       {{E::load_failed, no_connection},
        {E::committed},
        {E::committed},
        {E::network_back},
        {E::reload, {}, {}, 0, true}},
       {error, "-", "-", "nothing", "reload-bypass"}},
      {"cancelled, aborted and answered loads are the engine's",
       {{E::load_failed, std::nullopt}, {E::reload}},
       {"nothing", "reload"}},
      {"a certificate error never waits for the network",
       {{E::certificate}, {E::committed}, {E::network_back}, {E::reload}},
       {error, "-", "nothing", retry}},
      {"page process: two reloads, the third end within a minute shows the error page",
       {{E::process, {}, ProcessEnd::page_process_ended, 0},
        {E::process, {}, ProcessEnd::page_process_ended, 10},
        {E::process, {}, ProcessEnd::page_process_out_of_memory, 20}},
       {reload, reload, error}},
      {"a hanging page is never reloaded by itself and its reports count for nothing",
       {{E::process, {}, ProcessEnd::page_process_unresponsive, 0},
        {E::process, {}, ProcessEnd::page_process_unresponsive, 3},
        {E::process, {}, ProcessEnd::page_process_unresponsive, 5},
        {E::process, {}, ProcessEnd::page_process_unresponsive, 8},
        {E::asking},
        {E::process, {}, ProcessEnd::page_process_ended, 10},
        {E::asking},
        {E::process, {}, ProcessEnd::page_process_ended, 20}},
       {"watch", "nothing", "ask", "nothing", "asking", reload, "not asking", reload}},
      {"a page that responds again is not asked about; answering after it did does nothing",
       {{E::process, {}, ProcessEnd::page_process_unresponsive, 0},
        {E::process, {}, ProcessEnd::page_process_unresponsive, 6},
        {E::responsive},
        {E::asking},
        {E::reload_answer},
        {E::process, {}, ProcessEnd::page_process_unresponsive, 30},
        {E::committed},
        {E::process, {}, ProcessEnd::page_process_unresponsive, 36}},
       {"watch", "ask", "-", "not asking", "nothing", "watch", "-", "watch"}},
      {"waiting asks again after another while; reload reloads",
       {{E::process, {}, ProcessEnd::page_process_unresponsive, 0},
        {E::process, {}, ProcessEnd::page_process_unresponsive, 5},
        {E::wait, {}, {}, 7},
        {E::asking},
        {E::process, {}, ProcessEnd::page_process_unresponsive, 10},
        {E::process, {}, ProcessEnd::page_process_unresponsive, 12},
        {E::reload_answer, {}, {}, 13},
        {E::process, {}, ProcessEnd::page_process_unresponsive, 14}},
       {"watch", "ask", "watch", "not asking", "nothing", "ask", "reload", "watch"}},
      {"the error page losing its process shows again",
       {{E::load_failed, no_connection}, {E::committed}, {E::process}},
       {error, "-", error}},
      {"helper processes and ends on purpose change nothing",
       {{E::process, {}, ProcessEnd::helper_process_ended},
        {E::process, {}, ProcessEnd::ended_on_purpose},
        {E::process, {}, ProcessEnd::helper_process_ended},
        {E::process, {}, ProcessEnd::page_process_ended}},
       {"nothing", "nothing", "nothing", reload}},
      {"the browser process ending builds a new view where the user was",
       {{E::process, {}, ProcessEnd::browser_process_ended},
        {E::load_failed, no_connection},
        {E::committed},
        {E::process, {}, ProcessEnd::browser_process_ended}},
       {recreate, error, "-", recreate}},
      {"a new view loads the last committed web address, not what the dead view says",
       {{E::committed, {}, {}, 0, false, "http://nib.localhost/index.html"},
        {E::committed, {}, {}, 0, false, "https://app.example/board"},
        {E::committed, {}, {}, 0, false, "about:blank"},
        {E::process, {}, ProcessEnd::browser_process_ended}},
       {"-", "-", "-", "recreate https://app.example/board"}},
      {"the third browser-process end within a minute shows the error page in the new view",
       {{E::process, {}, ProcessEnd::browser_process_ended, 0},
        {E::process, {}, ProcessEnd::browser_process_ended, 61},
        {E::process, {}, ProcessEnd::browser_process_ended, 70},
        {E::process, {}, ProcessEnd::browser_process_ended, 80},
        {E::committed},
        {E::reload}},
       {recreate, recreate, recreate, std::string("recreate with error-page ") + kApp, "-", retry}},
  };
  for (const Case& c : cases) {
    // The lists are compared whole, so a failure prints both sequences and shows where they part.
    EXPECT_EQ(play(c.events), c.expected) << c.name;
  }
}

// The program's own prompts (permission, clipboard, print, file chooser) for the page: the page
// waits for the user then, and is never reported as hanging; the page's reload, a new document
// or its process's end take them away.
TEST(PageRecovery, APageWaitingForItsUserIsNotHung) {
  using E = Event;
  const auto hangs = ProcessEnd::page_process_unresponsive;
  const std::string reload = std::string("reload ") + kApp;
  struct Case {
    const char* name;
    std::vector<Event> events;
    std::vector<std::string> expected;
  };
  // The count starts when the last prompt closes on a page that still hangs: after an answer at
  // 30, a report at 32 gives nothing and one at 35 asks. With two prompts open, the first answer
  // starts nothing. If the page responds at the answer, the next report begins a new watch.
  // Prompts taken away by a reload no longer hold the count back, so the late answer is ignored
  // and the report at 2 is watched. A helper process ending leaves the open prompt alone, and the
  // total stays at 2.
  const Case cases[] = {
      {"no question while a prompt waits, however long",
       {{E::prompt},
        {E::process, {}, hangs, 0},
        {E::process, {}, hangs, 6},
        {E::process, {}, hangs, 60},
        {E::asking}},
       {"-", "nothing", "nothing", "nothing", "not asking"}},
      {"a page still hanging once the prompt is answered is watched from then on",
       {{E::prompt},
        {E::process, {}, hangs, 0},
        {E::answer, {}, {}, 30, false, "", true},
        {E::process, {}, hangs, 32},
        {E::process, {}, hangs, 35}},
       {"-", "nothing", "watch", "nothing", "ask"}},
      {"answered and responding: nothing to watch",
       {{E::prompt},
        {E::process, {}, hangs, 0},
        {E::answer, {}, {}, 3},
        {E::process, {}, hangs, 4}},
       {"-", "nothing", "nothing", "watch"}},
      {"one of two prompts answered: the other still waits",
       {{E::prompt},
        {E::prompt},
        {E::answer, {}, {}, 1, false, "", true},
        {E::process, {}, hangs, 2},
        {E::process, {}, hangs, 9},
        {E::answer, {}, {}, 10, false, "", true}},
       {"-", "-", "nothing", "nothing", "nothing", "watch"}},
      {"a prompt opening takes the question away",
       {{E::process, {}, hangs, 0}, {E::process, {}, hangs, 5}, {E::prompt}, {E::asking}},
       {"watch", "ask", "-", "not asking"}},
      {"the user's reload takes every prompt away; a late answer changes nothing",
       {{E::prompt},
        {E::prompt},
        {E::reload},
        {E::taken},
        {E::answer, {}, {}, 1, false, "", true},
        {E::process, {}, hangs, 2}},
       {"-", "-", "reload", "taken 2", "nothing", "watch"}},
      {"a new document and an ended page process take them away too",
       {{E::prompt},
        {E::committed},
        {E::taken},
        {E::prompt},
        {E::process, {}, ProcessEnd::page_process_ended, 5},
        {E::taken},
        {E::prompt},
        {E::process, {}, ProcessEnd::helper_process_ended, 6},
        {E::taken}},
       {"-", "-", "taken 1", "-", reload, "taken 2", "-", "nothing", "taken 2"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(play(c.events), c.expected) << c.name;
  }
}

TEST(PageRecovery, ErrorPageCarriesTheFailureAndOnlyWebAddresses) {
  // The recovery gets the background colour through this function, so the page below must carry
  // {1, 2, 3, 255}.
  PageRecovery recovery([] { return Color{1, 2, 3, 255}; });
  const PageStep shown = recovery.certificate_refused("https://expired.example/", "expired");
  EXPECT_EQ(shown.action, PageAction::show_error_page);
  // Comparing with the page built directly shows that a refused certificate maps to the secure
  // connection failure, and that address, detail and colour arrive unchanged.
  EXPECT_EQ(shown.html, error_page_html({PageFailure::secure_connection_failed,
                                         "https://expired.example/",
                                         "expired",
                                         {1, 2, 3, 255}}));
  // A real failure kind is given here, so the address alone decides that no error page is shown.
  // An empty address counts as not being a web address.
  for (const char* address : {"nib://localhost/index.html", "about:blank", ""}) {
    EXPECT_EQ(recovery.load_failed(PageFailure::no_connection, address, "x").action,
              PageAction::nothing)
        << address;
  }
}

}  // namespace
}  // namespace nib
