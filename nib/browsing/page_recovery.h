#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "nib/browsing/error_page.h"
#include "nib/browsing/load_failure.h"
#include "nib/browsing/page_prompts.h"
#include "nib/browsing/web_process_restarts.h"
#include "nib/core/window_definition.h"

namespace nib {

// Which of the engine's processes ended, in the terms the recovery below decides on.
enum class ProcessEnd {
  page_process_ended,          // the page's own process crashed or was killed
  page_process_out_of_memory,  // ... ran out of memory
  page_process_unresponsive,   // ... hangs (the engine may report it again while it does):
                               // never a reason to reload by itself (page_unresponsive)
  browser_process_ended,       // the engine's main process: the web view itself is gone
  helper_process_ended,        // GPU, utility, plugin, sandbox, a frame's own process: the engine
                               // restarts or works around it, and the page lives on
  ended_on_purpose,            // the program ended it
};

// What the backend does next for its web view.
enum class PageAction {
  nothing,                 // leave it to the engine
  show_error_page,         // load `html` as a page whose history entry is `address`
  reload,                  // reload the page the user was on
  reload_bypassing_cache,  // ... past the cache
  retry_error_page,        // run kErrorPageRetryScript in the error page
  recreate_view,           // build a new web view and load `address` (where the user was), or
                           // show `html` there as the error page of `address` when it is set
  watch_unresponsive,      // the page hangs: call page_unresponsive() again after
                           // kUnresponsivePromptDelay unless it recovers first
  ask_whether_to_wait,     // show the unresponsive prompt (unresponsive_prompt.h) while
                           // asking_whether_to_wait() holds; report the answer
};

// How long a page hangs before the user is asked whether to wait for it or reload it.
inline constexpr std::chrono::seconds kUnresponsivePromptDelay{5};

// The user's answer to the unresponsive prompt.
enum class UnresponsiveAnswer { wait, reload };

struct PageStep {
  PageAction action = PageAction::nothing;
  std::string address;
  std::string html;
};

// Keeps a web view usable when its page cannot be shown, the same for every engine: a main-frame
// load that fails (no connection, unknown host, certificate or TLS failure) shows the error page
// instead of the engine's own; a page process that ends is replaced by reloading where the user
// was, until it ends the third time within a minute, when the error page shows instead; a
// browser process that ends calls for a new web view where the user was (the last address
// committed), with the error page instead the third time within a minute; a helper process that
// ends changes nothing. A page that hangs is not one that ended: it is never reloaded by itself
// and never counts toward that limit; once it has hung for kUnresponsivePromptDelay the user is
// asked whether to wait or reload, and the question goes away when the page responds again.
// A page is not hung while one of the program's prompts for it waits for the user (a page that
// asked for the clipboard waits for the answer): its engine's reports are not acted on then, and
// a page still hanging when the last prompt closes is watched from then on. A reload, a new
// document or the page's close takes its prompts away unanswered.
// While a connection failure shows, the network coming back retries it, and so does the user's
// reload. Backends translate their engine's events into the calls below
// and carry out the step each returns.
class PageRecovery {
 public:
  // `background` gives the colour the error page is painted in (the window's page colour now).
  explicit PageRecovery(std::function<Color()> background);

  // A main-frame load of `address` failed as `failure` (nothing: cancelled, aborted, or
  // answered, which the engine shows itself) with the engine's `detail` text.
  PageStep load_failed(std::optional<PageFailure> failure, std::string_view address,
                       std::string detail);

  // The certificate of `address` was refused: no way past it is ever offered.
  PageStep certificate_refused(std::string_view address, std::string detail);

  // A page committed (the first commit after an error page is shown is that page's own); a page
  // that commits responds. `address` is the committed page's, when the engine says it: a new web
  // view after a browser-process end loads the last web address committed.
  void committed(std::string_view address = {});

  // The page's process hangs (each report of the engine, and the check watch_unresponsive asks
  // for): a first report watches; one kUnresponsivePromptDelay after the first asks the user.
  PageStep page_unresponsive(WebProcessRestarts::Clock::time_point now);

  // The page's process responds again: a prompt that shows goes away (close it when
  // asking_whether_to_wait() no longer holds).
  void page_responsive();

  // One of the program's prompts for this page opened (PagePrompts::opened); the unresponsive
  // question, if it shows, goes away (close it when asking_whether_to_wait() no longer holds).
  PagePrompts::Id prompt_opened(std::function<void()> close);
  // The user answered or dismissed it; `page_responsive`: what the engine says of the page now.
  // A page still hanging once no prompt waits is watched (watch_unresponsive).
  PageStep prompt_closed(PagePrompts::Id id, bool page_responsive,
                         WebProcessRestarts::Clock::time_point now);
  // The page is closing: its prompts go.
  void page_closing() { prompts_.close_all(); }

  // The user answered the unresponsive prompt: waiting asks again after another while if the
  // page still hangs; reloading reloads it (not counted as a process end).
  PageStep unresponsive_answered(UnresponsiveAnswer answer,
                                 WebProcessRestarts::Clock::time_point now);

  // Whether the page hangs (reported so, and not responding since).
  bool page_hangs() const { return hung_since_.has_value(); }

  // Whether the unresponsive prompt is to show now.
  bool asking_whether_to_wait() const { return asking_; }

  // A process of the web view ended while it showed `current_address`.
  PageStep process_ended(ProcessEnd end, std::string_view current_address,
                         WebProcessRestarts::Clock::time_point now);

  // The system reports the network back.
  PageStep network_back() const;

  // The user asked to reload (F5): the error page retries its address; any other page reloads.
  PageStep reload_requested(bool bypass_cache);

  // The engine refused to show the error page the last step asked for: what showed before stays
  // (the backend logs the refusal), and the next commit is that page's own.
  void error_page_refused();

  bool showing_error_page() const { return showing_error_; }

 private:
  PageStep show(PageFailure failure, std::string address, std::string detail);

  std::function<Color()> background_;
  WebProcessRestarts restarts_;
  WebProcessRestarts browser_restarts_;
  std::string last_committed_;
  void responds();

  bool showing_error_ = false;
  bool showing_error_before_ = false;  // before the error page now loading was asked for
  bool error_page_loading_ = false;
  // Since when the page hangs (nothing: it responds), and whether the user is being asked.
  std::optional<WebProcessRestarts::Clock::time_point> hung_since_;
  bool asking_ = false;
  ErrorPage shown_;
  PagePrompts prompts_;
};

}  // namespace nib
