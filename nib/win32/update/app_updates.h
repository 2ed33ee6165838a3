#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

#include "nib/update/update_settings.h"

namespace nib::win32 {

// Updates for the program's configured window, as `settings` (from its WindowSetup) say: when
// they are on (update::updates_off), the feed is read on a background thread at the times
// update::UpdateSchedule gives, each result one line in the program's update log; a verified
// installer brings the bar into `window`, and is applied as the program ends
// (update::apply_at_exit): the installer started silently, for this process to end first. Only
// the first window asked gets them. `product_name` is what the user knows the program as;
// `data_folder` keeps the update state, the downloads and the page a restart comes back to.
void watch_for_updates(HWND window, const update::UpdateSettings& settings,
                       const std::string& product_name, const std::string& identifier,
                       const std::filesystem::path& data_folder);

// A page finished loading in the configured window at `address`.
void update_page_loaded(const std::string& address);

}  // namespace nib::win32
