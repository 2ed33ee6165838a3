/*
 * Turns events into the delay before the next feed check; no value means that the event sets none.
 * Once an update is ready, no event sets another check.
 */
#include "nib/update/update_schedule.h"

#include "nib/update/feed_check.h"

namespace nib::update {

std::optional<std::chrono::seconds> UpdateSchedule::on(ScheduleEvent event) {
  if (ready_) {
    return std::nullopt;
  }
  switch (event) {
    case ScheduleEvent::page_loaded_on_hosted_app:
      if (started_) {
        return std::nullopt;  // later pages change nothing: the checks are already set
      }
      started_ = true;
      return std::chrono::seconds(0);
    case ScheduleEvent::check_done:
      return kCheckInterval;
    case ScheduleEvent::update_ready:
      ready_ = true;
      return std::nullopt;
  }
  return std::nullopt;
}

bool is_hosted_app_page(std::string_view address, std::string_view hosted_app_url) {
  const std::string origin = origin_of(address);
  // Two unreadable addresses would both give an empty origin and compare equal, hence the test for
  // empty.
  return !origin.empty() && origin == origin_of(hosted_app_url);
}

}  // namespace nib::update
