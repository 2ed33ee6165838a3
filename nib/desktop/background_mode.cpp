#include "nib/desktop/background_mode.h"

#include <fstream>
#include <system_error>

namespace nib {
namespace {

// A desktop entry's Exec argument, quoted where it has anything but plain characters (the
// quoting desktop entries take: \, ", ` and $ escaped inside double quotes).
std::string exec_argument(std::string_view argument) {
  bool plain = !argument.empty();
  for (char c : argument) {
    const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      std::string_view("/._-+").find(c) != std::string_view::npos;
    plain = plain && safe;
  }
  if (plain) {
    return std::string(argument);
  }
  std::string quoted = "\"";
  for (char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') {
      quoted += '\\';
    }
    if (c == '%') {
      quoted += '%';  // a field code otherwise
    }
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

// A value of a desktop entry's key: one line.
std::string entry_value(std::string_view value) {
  std::string line;
  for (char c : value) {
    if (c == '\n' || c == '\r') {
      line += ' ';
    } else {
      line += c;
    }
  }
  return line;
}

}  // namespace

CloseChoice close_choice(const CloseFacts& facts) {
  if (facts.run_in_background && facts.tray_shown && facts.configured_window && !facts.quitting &&
      !facts.session_ending) {
    return CloseChoice::hide;
  }
  return CloseChoice::close;
}

std::vector<TrayItem> tray_menu(std::string_view product_name, bool starts_at_login) {
  return {
      {.choice = TrayChoice::show, .label = "Show " + std::string(product_name)},
      {.choice = TrayChoice::start_at_login,
       .label = "Start at login",
       .check = true,
       .checked = starts_at_login},
      {.choice = TrayChoice::quit, .label = "Quit " + std::string(product_name)},
  };
}

std::filesystem::path autostart_entry_path(const std::filesystem::path& config_home,
                                           std::string_view identifier) {
  return config_home / "autostart" / (std::string(identifier) + ".desktop");
}

std::string autostart_entry_text(std::string_view product_name, std::string_view identifier,
                                 const std::filesystem::path& program) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=" +
         entry_value(product_name) +
         "\n"
         "Exec=" +
         exec_argument(program.string()) + " " + std::string(kStartHiddenArgument) +
         "\n"
         "Icon=" +
         entry_value(identifier) +
         "\n"
         "StartupWMClass=" +
         entry_value(identifier) +
         "\n"
         "X-GNOME-Autostart-enabled=true\n";
}

bool set_start_at_login(const std::filesystem::path& entry, bool on, std::string_view text) {
  std::error_code error;
  if (!on) {
    std::filesystem::remove(entry, error);
    return !std::filesystem::exists(entry, error);
  }
  std::filesystem::create_directories(entry.parent_path(), error);
  const std::filesystem::path partial = entry.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
      std::filesystem::remove(partial, error);
      return false;
    }
  }
  std::filesystem::rename(partial, entry, error);
  return !error;
}

std::string run_key_command(std::string_view program) {
  return "\"" + std::string(program) + "\" " + std::string(kStartHiddenArgument);
}

}  // namespace nib
