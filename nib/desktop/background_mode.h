#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace nib {

// Running in the background: a closed main window is hidden while a tray icon stays, whose menu
// shows the window again, starts the app at login and quits. The decisions are here; a backend
// only shows the icon and its menu and reports what the user chose.

// What a window's close does.
enum class CloseChoice {
  close,  // the window is asked to close as usual
  hide,   // the window is hidden and its page keeps running; nothing asks the page
};

struct CloseFacts {
  bool run_in_background = false;  // the app was built to run in the background
  bool tray_shown = false;         // its tray icon is on the desktop (a watcher took it)
  bool configured_window = false;  // the window is one of the configuration's, not an app window
  bool quitting = false;           // the user chose to quit, or windows are closing together
  bool session_ending = false;     // the desktop's logout or a termination signal
};

CloseChoice close_choice(const CloseFacts& facts);

// What the user picks from the tray icon's menu.
enum class TrayChoice { show, start_at_login, quit };

struct TrayItem {
  TrayChoice choice;
  std::string label;
  bool check = false;    // a check item
  bool checked = false;  // its state
};

// The menu of the tray icon: "Show <product>", "Start at login" (checked while the autostart
// entry is there) and "Quit <product>".
std::vector<TrayItem> tray_menu(std::string_view product_name, bool starts_at_login);

// The command line argument that an autostart entry starts the program with: its window stays
// hidden, the tray icon showing it.
inline constexpr std::string_view kStartHiddenArgument = "--hidden";

// The XDG autostart entry of the app: `config_home`/autostart/<identifier>.desktop.
std::filesystem::path autostart_entry_path(const std::filesystem::path& config_home,
                                           std::string_view identifier);

// Its text: starts `program` hidden at login, named and drawn as the app.
std::string autostart_entry_text(std::string_view product_name, std::string_view identifier,
                                 const std::filesystem::path& program);

// Writes or removes the entry. Answers whether the entry is there afterwards as asked.
bool set_start_at_login(const std::filesystem::path& entry, bool on, std::string_view text);

// The command of the app's value in the user's Run key (Windows): the quoted program, UTF-8, and
// the argument that starts it hidden. Windows paths hold no double quote, so none is escaped.
std::string run_key_command(std::string_view program);

// The line logged once when no tray can be shown: closing the window ends the program.
inline constexpr std::string_view kNoTrayMessage =
    "no StatusNotifierWatcher on the session bus: closing the window ends the program";

}  // namespace nib
