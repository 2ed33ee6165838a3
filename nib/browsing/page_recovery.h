#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "nib/browsing/error_page.h"
#include "nib/browsing/load_failure.h"
#include "nib/browsing/web_process_restarts.h"
#include "nib/core/window_definition.h"

namespace nib {

// Which of the engine's processes ended, in the terms the recovery below decides on.
enum class ProcessEnd {
  page_process_ended,          // the page's own process crashed or was killed
  page_process_out_of_memory,  // ... ran out of memory
  page_process_unresponsive,   // ... hangs (the engine reports it again while it does)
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
  recreate_view,           // build a new web view and load `address` (where the user was)
};

struct PageStep {
  PageAction action = PageAction::nothing;
  std::string address;
  std::string html;
};

// Keeps a web view usable when its page cannot be shown, the same for every engine: a main-frame
// load that fails (no connection, unknown host, certificate or TLS failure) shows the error page
// instead of the engine's own; a page process that ends is replaced by reloading where the user
// was, until it ends the third time within a minute, when the error page shows instead; a
// browser process that ends calls for a new web view where the user was; a helper process that
// ends changes nothing. While a connection failure shows, the network coming back retries it,
// and so does the user's reload. Backends translate their engine's events into the calls below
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

  // A page committed (the first commit after an error page is shown is that page's own).
  void committed();

  // A process of the web view ended while it showed `current_address`.
  PageStep process_ended(ProcessEnd end, std::string_view current_address,
                         WebProcessRestarts::Clock::time_point now);

  // The system reports the network back.
  PageStep network_back() const;

  // The user asked to reload (F5): the error page retries its address; any other page reloads.
  PageStep reload_requested(bool bypass_cache) const;

  bool showing_error_page() const { return showing_error_; }

 private:
  PageStep show(PageFailure failure, std::string address, std::string detail);

  std::function<Color()> background_;
  WebProcessRestarts restarts_;
  bool showing_error_ = false;
  bool error_page_loading_ = false;
  ErrorPage shown_;
};

}  // namespace nib
