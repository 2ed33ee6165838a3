#pragma once

#include <glib.h>

#include <functional>

namespace nib::gtk {

// SIGTERM (what the desktop session and the user's service manager send at logout) and SIGINT
// (Ctrl+C in a terminal) reach the main loop as a call of `ending`, instead of ending the process
// at once, for as long as this object lives. A signal that comes again while the program is
// closing changes nothing.
class SessionEndSignals {
 public:
  explicit SessionEndSignals(std::function<void()> ending);
  ~SessionEndSignals();
  SessionEndSignals(const SessionEndSignals&) = delete;
  SessionEndSignals& operator=(const SessionEndSignals&) = delete;

 private:
  static gboolean on_signal(gpointer self);

  std::function<void()> ending_;
  bool ended_ = false;
  guint terminate_ = 0;
  guint interrupt_ = 0;
};

}  // namespace nib::gtk
