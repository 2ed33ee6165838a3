#pragma once

#include <functional>
#include <optional>
#include <string>

namespace nib::gtk {

// The GTK main loop of the process's main thread.
class GtkEventLoop {
 public:
  // Opens the display. Returns the error when there is none to open.
  static std::optional<std::string> initialize();

  // Runs the loop until quit(); `on_ready` runs once, as the loop's first event.
  void run(std::function<void()> on_ready);
  void quit();
};

}  // namespace nib::gtk
