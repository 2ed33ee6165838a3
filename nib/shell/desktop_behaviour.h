#pragma once

#include <memory>
#include <optional>
#include <string>

#include "nib/shell/app.h"
#include "nib/shell/single_instance.h"
#include "nib/update/update_settings.h"

namespace nib {

// How the application behaves as a desktop app beyond its windows (Builder::single_instance,
// Builder::remember_window, Builder::app_windows, Builder::updates).
struct DesktopBehaviour {
  std::unique_ptr<InstanceClaim> claim;
  SecondStartHook second_start;
  bool remember_window = false;
  // The hosted application's origin: its pop-ups and second windows open as app windows
  // (Builder::app_windows). Empty: every new window goes to the system's handler.
  std::string app_origin;
  // The app origin's top-level documents set the app's badge (Builder::app_badge).
  bool app_badge = false;
  // A closed main window is hidden and a tray icon stays (Builder::run_in_background).
  bool run_in_background = false;
  // The program was started hidden (at login): its main window waits for the tray icon's "Show".
  bool start_hidden = false;
  // The program's own update checks (Builder::updates); none: no checks.
  std::optional<update::UpdateSettings> updates;
};

}  // namespace nib
