#pragma once

#include <memory>
#include <string>
#include <vector>

#include "nib/shell/app.h"
#include "nib/shell/context.h"
#include "nib/shell/desktop_behaviour.h"
#include "nib/shell/service.h"

namespace nib {

// Why an application could not be built.
struct BuildFailure {
  std::string message;
};

// Assembles an application: its services and its setup hook. Everything else comes from the
// Context handed to run().
class Builder {
 public:
  // The framework defaults: no services, a setup hook that does nothing, no menu, no tray.
  static Builder default_builder() { return Builder(); }

  // The service's commands become reachable as "plugin:<name>|<command>".
  Builder& add_service(std::unique_ptr<Service> service);

  // Replaces the setup hook (see SetupHook).
  Builder& setup(SetupHook hook);

  // The application runs as the only copy: later starts reach it through `claim` and bring its
  // first window forward, then `hook` runs with what they were given.
  Builder& single_instance(std::unique_ptr<InstanceClaim> claim, SecondStartHook hook);

  // The first window comes back where it was when the application last ran (a file in the
  // application's data folder), fitted to the displays that exist now.
  Builder& remember_window(bool remember);

  // Pop-ups of the pages at `app_origin` (the hosted application's origin, "https://host[:port]")
  // and their second windows open as app windows of their own (new_window_policy.h); without it
  // every new window goes to the system's default handler.
  Builder& app_windows(std::string app_origin);

  // The pages of the app's origin (app_windows) get the Badging API at their top-level documents,
  // and its count reaches the launcher (app_badge.h); without it the API is absent.
  Builder& app_badge(bool on);

  // Closing the main window hides it while a tray icon stays, with "Show", "Start at login" and
  // "Quit" (background_mode.h); `start_hidden`: the main window starts hidden. Where the desktop
  // shows no tray icon, closing ends the program as without it.
  Builder& run_in_background(bool on, bool start_hidden);

  // The program looks for its own updates as `settings` say, where the backend reads update
  // feeds (Windows); without it, it looks for none.
  Builder& updates(update::UpdateSettings settings);

  // Builds the application from the builder and the context: registers the built-in command
  // groups, takes over the services and initialises each with its entry of the per-service
  // settings (or none), and prepares the platform. If that fails it returns why. Otherwise it
  // runs the event loop and never returns: the process ends with status 0 when the last window
  // has closed, or with status 101 on a fatal error of window creation or the setup hook.
  BuildFailure run(Context context) &&;

 private:
  Builder() = default;

  std::vector<std::unique_ptr<Service>> services_;
  SetupHook hook_ = [](App&) -> std::optional<std::string> { return std::nullopt; };
  DesktopBehaviour desktop_;
};

}  // namespace nib
