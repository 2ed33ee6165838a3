#pragma once

#include <chrono>
#include <cstddef>
#include <deque>

namespace nib {

// What to do when a web view's content process has ended (crashed, ran out of memory, was
// killed): reload the page in a fresh process, or, when it keeps ending, stop and show the error
// page with a Retry button rather than loop.
enum class WebProcessEndAction { reload, show_error_page };

// Counts a web view's process ends. The `limit`-th end within `window` shows the error page;
// earlier ones reload. Time is passed in.
class WebProcessRestarts {
 public:
  using Clock = std::chrono::steady_clock;

  explicit WebProcessRestarts(std::size_t limit = 3,
                              Clock::duration window = std::chrono::minutes(1))
      : limit_(limit), window_(window) {}

  WebProcessEndAction process_ended(Clock::time_point now);

  // The user asked for the page again (Retry): the count starts afresh.
  void reset() { ends_.clear(); }

 private:
  std::size_t limit_;
  Clock::duration window_;
  std::deque<Clock::time_point> ends_;
};

}  // namespace nib
