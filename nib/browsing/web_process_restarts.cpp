/*
 * Keeps recent end times in a queue, oldest first; an end exactly window_ old is dropped, and
 * reaching limit_ empties the queue.
 */
#include "nib/browsing/web_process_restarts.h"

namespace nib {

WebProcessEndAction WebProcessRestarts::process_ended(Clock::time_point now) {
  while (!ends_.empty() && now - ends_.front() >= window_) {
    ends_.pop_front();
  }
  ends_.push_back(now);
  if (ends_.size() >= limit_) {
    ends_.clear();
    return WebProcessEndAction::show_error_page;
  }
  return WebProcessEndAction::reload;
}

}  // namespace nib
