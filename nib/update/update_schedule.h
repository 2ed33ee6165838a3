#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace nib::update {

// How long the program waits between two looks at the feed.
inline constexpr std::chrono::seconds kCheckInterval = std::chrono::hours(4);

// What happened that bears on when the feed is read next.
enum class ScheduleEvent {
  page_loaded_on_hosted_app,  // a page of the hosted app finished loading
  check_done,                 // a check failed or found nothing for this install now
  update_ready,               // a verified installer waits to be applied
};

// When to read the feed: once in the background after the hosted app has first loaded, then
// every kCheckInterval while checks find nothing (a failed check waits for the next time, it
// is not retried sooner); never again once an update is ready, since applying it ends this
// copy. Each event gives the delay until the next check, or nothing when none is to be set now.
class UpdateSchedule {
 public:
  std::optional<std::chrono::seconds> on(ScheduleEvent event);

 private:
  bool started_ = false;
  bool ready_ = false;
};

// Whether a page that finished loading at `address` is the hosted app's (`hosted_app_url`: its
// scheme, host and optional port), not the program's own start page or an error page.
bool is_hosted_app_page(std::string_view address, std::string_view hosted_app_url);

}  // namespace nib::update
