#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

#include "nib/update/feed_check.h"

namespace nib::win32 {

// What the program tells the backend of its updates before it runs.
struct UpdateSettings {
  update::UpdateIdentity identity;  // no keys or no feed address: no updates
  std::string publisher;            // with the product, names the policy key
  std::string product_name;         // what the user knows the program as
  std::string hosted_app_url;       // its pages' loading starts the checks
};

// Set once, before the event loop runs; without it the program looks for no updates.
void use_update_settings(UpdateSettings settings);

// Updates for the program's configured window: when they are on (update::updates_off), the
// feed is read on a background thread at the times update::UpdateSchedule gives, each result one
// line in the program's log; a verified installer brings the bar into `window`, and is applied as
// the program ends (update::apply_at_exit): the installer started silently, for this process to
// end first. Only the first window asked gets them. `data_folder` keeps the update state, the
// downloads and the page a restart comes back to.
void watch_for_updates(HWND window, const std::string& identifier,
                       const std::filesystem::path& data_folder);

// A page finished loading in the configured window at `address`.
void update_page_loaded(const std::string& address);

}  // namespace nib::win32
