#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "nib/core/app_configuration.h"
#include "nib/core/image.h"
#include "nib/core/window_definition.h"
#include "nib/desktop/app_badge.h"
#include "nib/desktop/app_window_frame.h"
#include "nib/desktop/background_mode.h"
#include "nib/desktop/window_placement.h"
#include "nib/desktop/zoom_memory.h"
#include "nib/shell/displays.h"
#include "nib/shell/page_background.h"
#include "nib/shell/platform_host.h"
#include "nib/shell/platform_window.h"
#include "nib/update/update_settings.h"

namespace nib {

// An app window: a window whose web view is related to the web view of window `opener_label`
// (a page there asked for it). The backend makes the view related to the opener's (same
// session; the page keeps its opener where it asked), loads no start page (the engine loads what
// the page asked for), and gives it no channel: the setup's page scripts are empty.
struct RelatedWindow {
  std::string opener_label;
  PlatformWindow* opener = nullptr;  // made by the same backend
  // Where the window goes, from what the engine reports of the page's window features (logical
  // pixels; empty where the page asked nothing or the engine does not tell): the frame's position
  // and the content size in device pixels, fitted to the work area and cascaded off the windows
  // open (app_window_frame.h). Call it once the features are known.
  std::function<DesktopRect(const RequestedFrame& features)> place;
};

// Everything a backend needs to create one window and its web view.
struct WindowSetup {
  const WindowDefinition* definition = nullptr;
  std::string start_address;  // the first page's full address
  // Scripts for every frame of every page, at document start, in this order.
  std::vector<std::string> page_scripts;
  Image icon;
  PageBackground background;  // used when the definition names no background colour
  std::string identifier;     // the application identifier; names the web view's data folder
  std::string product_name;   // what the user knows the program as (its own bars and dialogs)
  // Where the window comes back (remembered from the last run, already fitted to the displays):
  // frame position and content size in device pixels, and its state. Replaces the definition's
  // size and position.
  std::optional<WindowPlacement> placement;
  // Whose connection to open while the first page loads (connection_warm_up.h); empty: none.
  std::string warm_up_address;
  // The program's own update checks (Builder::updates), for the configured windows; null: none.
  const update::UpdateSettings* updates = nullptr;
  // The application's page zoom, shared by every window whose definition turns zoom keys on (and
  // by the app windows they open): the level a web view starts at and keeps after a zoom key.
  // Null: zoom keys are off.
  std::shared_ptr<ZoomMemory> zoom;
  // The app's badge, shared by every window: the hosted origin's top-level documents get the
  // Badging API, whose count the backend shows on the launcher. Null: the API is absent.
  std::shared_ptr<AppBadge> badge;
  // Set for an app window (start_address then empty); nothing for a configured window.
  std::optional<RelatedWindow> related;
};

// The tray icon of an app that runs in the background: the product's icon and name, and its menu.
struct TraySetup {
  std::string identifier;  // names the installed icon
  std::string product_name;
  std::vector<TrayItem> menu;
};

// What the user does with the tray icon: clicks it, or picks an item of its menu.
struct TrayEvents {
  std::function<void()> activated;
  std::function<void(TrayChoice)> chosen;
};

using WindowCreation = std::variant<std::unique_ptr<PlatformWindow>, std::string>;

// The boundary between the portable framework and a desktop toolkit with its web engine. One
// instance per process; every method runs on the thread that runs the event loop.
class Platform {
 public:
  virtual ~Platform() = default;

  // The monitors and the pointer.
  virtual const Displays& displays() const = 0;

  // Runs the event loop until quit_event_loop(); calls `on_ready` once, as the loop's first
  // event. `host` answers the web views' requests for as long as the loop runs.
  virtual void run_event_loop(PlatformHost& host, std::function<void()> on_ready) = 0;
  virtual void quit_event_loop() = 0;

  // Creates and shows a window with its web view, which starts loading the start address. An app
  // window (WindowSetup::related) shows once its page is ready, and is created while the engine
  // waits for its answer to the page's request (PlatformHost::answer_new_window).
  // Returns the window, or the error that kept it from being created. `first_page_committed`
  // runs once, when the web view has committed its first page (or that load failed), so that
  // scripts evaluated afterwards run in that page and not in the blank document before it.
  virtual WindowCreation create_window(const WindowSetup& setup,
                                       std::function<void()> first_page_committed) = 0;

  // Whether the backend opens the connection to a window's warm-up address itself while the
  // window's first page loads (WindowSetup::warm_up_address). Where it does not, the pages of the
  // private origin ask the engine for that connection with a Link header instead; where it does,
  // they carry none, since a second connection asked for by the page would race the first one
  // and the navigation can take the one that is further behind.
  virtual bool warms_connections() const { return false; }

  // Runs `then` on the event loop once `delay` has passed. A backend without timers runs it at
  // once.
  virtual void run_after(std::chrono::milliseconds delay, std::function<void()> then) {
    (void)delay;
    const std::function<void()> now = std::move(then);
    now();
  }

  // Shows the tray icon. Answers false, showing nothing, where the desktop takes no tray icon.
  virtual bool show_tray(const TraySetup& setup, const TrayEvents& events) {
    (void)setup;
    (void)events;
    return false;
  }
  // The tray icon's menu changed (a check item's state).
  virtual void update_tray_menu(const std::vector<TrayItem>& menu) { (void)menu; }

  // Where the program's start at login is kept (an XDG autostart entry), and the program that it
  // starts; nothing where the backend keeps none.
  virtual std::optional<std::filesystem::path> autostart_entry(std::string_view identifier) const {
    (void)identifier;
    return std::nullopt;
  }
  virtual std::optional<std::filesystem::path> program_path() const { return std::nullopt; }
  // Where the start at login is a system setting rather than a file (the user's Run key): whether
  // it is set, nothing where the backend keeps none this way; and setting it to start `command`
  // (run_key_command) or removing it.
  virtual std::optional<bool> login_start_set(std::string_view identifier) const {
    (void)identifier;
    return std::nullopt;
  }
  virtual void set_login_start(std::string_view identifier, bool on, std::string_view command) {
    (void)identifier;
    (void)on;
    (void)command;
  }

  // The per-user folder for the application's own data (the web view's data folder), or nothing
  // when the system names none.
  virtual std::optional<std::filesystem::path> data_folder(std::string_view identifier) const {
    (void)identifier;
    return std::nullopt;
  }
};

// The backend the program is linked with, for the application `identity` (its identifier names
// the program to the desktop: the Wayland app id and the X11 window class of every window, which
// the desktop entry of the same name matches). Returns the error text when the toolkit cannot
// start (for example when there is no display).
std::variant<std::unique_ptr<Platform>, std::string> make_platform(const IdentityConfig& identity);

}  // namespace nib
