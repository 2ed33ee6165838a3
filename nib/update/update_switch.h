#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace nib::update {

// The registry value, under "Software\Policies\<publisher>\<product>" of the user's and of the
// machine's hive, that turns updates off when it is the DWORD 0. Any other value, or none, leaves
// them as the brand says.
inline constexpr std::string_view kUpdatesPolicyValue = "Updates";

// What the platform finds out before the program looks for updates.
struct UpdateFacts {
  bool feed_configured = false;                 // the brand names a feed and at least one key
  bool install_folder_writable = false;         // the user may write where the program is installed
  std::optional<std::uint32_t> user_policy;     // kUpdatesPolicyValue in the user's hive
  std::optional<std::uint32_t> machine_policy;  // kUpdatesPolicyValue in the machine's hive
};

enum class UpdatesOff {
  no,                 // updates are on
  no_feed,            // the brand asks for none
  turned_off,         // a policy value of 0, the user's or the machine's
  install_read_only,  // an installer run by the user could not replace the program
};

// Whether the program looks for updates at all. A policy value turns them off whichever hive it
// is in (an administrator's machine-wide 0 is not undone by the user's own value).
UpdatesOff updates_off(const UpdateFacts& facts);

// The log line for a reason other than UpdatesOff::no.
std::string_view updates_off_text(UpdatesOff reason);

}  // namespace nib::update
