#pragma once

#include <gtk/gtk.h>

#include <filesystem>
#include <functional>
#include <string>

#include "nib/gtk/system/program_watch.h"

namespace nib::gtk {

// A bar above the page, outside it (so no page can draw or fake it), shown when the program's
// file was replaced by an upgrade: "<product> has been updated" with "Restart now" and "Later".
// "Restart now" leaves a note of the page the user is on in the data folder, closes the window as
// the user would (so its place is remembered), and once the program has ended starts the new
// file in its place, which opens that page. "Later" hides the bar until the next upgrade. A
// program run from an AppImage watches and restarts `image` instead, which its own update
// replaces.
class RestartBar {
 public:
  RestartBar(const std::string& product_name, std::filesystem::path data_folder,
             std::function<std::string()> current_address, std::function<void()> close_window,
             const std::filesystem::path& image = {});
  ~RestartBar();
  RestartBar(const RestartBar&) = delete;
  RestartBar& operator=(const RestartBar&) = delete;

  GtkWidget* widget() const { return GTK_WIDGET(bar_); }

 private:
  static void on_restart(GtkButton* button, gpointer self);
  static void on_later(GtkButton* button, gpointer self);

  std::filesystem::path data_folder_;
  std::function<std::string()> current_address_;
  std::function<void()> close_window_;
  GtkBox* bar_;
  ProgramWatch watch_;
};

}  // namespace nib::gtk
