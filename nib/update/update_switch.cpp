/*
 * Weighs facts gathered beforehand and names one reason why updates are off, or none, and gives
 * each reason its log line. The first check that applies decides, so a missing feed is reported
 * even when a policy value is 0 as well.
 */
#include "nib/update/update_switch.h"

namespace nib::update {

UpdatesOff updates_off(const UpdateFacts& facts) {
  if (!facts.feed_configured) {
    return UpdatesOff::no_feed;
  }
  // An unset policy is an empty optional, which never equals 0U, so it leaves updates on.
  if (facts.user_policy == 0U || facts.machine_policy == 0U) {
    return UpdatesOff::turned_off;
  }
  if (!facts.install_folder_writable) {
    return UpdatesOff::install_read_only;
  }
  return UpdatesOff::no;
}

std::string_view updates_off_text(UpdatesOff reason) {
  switch (reason) {
    case UpdatesOff::no:
      return "update: looking for updates";
    case UpdatesOff::no_feed:
      return "update: off, the program names no update feed";
    case UpdatesOff::turned_off:
      return "update: off, turned off by a policy value";
    case UpdatesOff::install_read_only:
      return "update: off, the install folder is not writable by the user";
  }
  return "update: off";
}

}  // namespace nib::update
