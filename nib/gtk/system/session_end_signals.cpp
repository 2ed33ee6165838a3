/*
 * Both signals arrive through GLib main-loop sources, so the callback runs as ordinary loop code,
 * not inside a signal handler, and a shared flag lets it run once.
 */
#include "nib/gtk/system/session_end_signals.h"

#include <glib-unix.h>

#include <csignal>
#include <utility>

namespace nib::gtk {

SessionEndSignals::SessionEndSignals(std::function<void()> ending) : ending_(std::move(ending)) {
  terminate_ = g_unix_signal_add(SIGTERM, on_signal, this);
  interrupt_ = g_unix_signal_add(SIGINT, on_signal, this);
}

SessionEndSignals::~SessionEndSignals() {
  g_source_remove(terminate_);
  g_source_remove(interrupt_);
}

gboolean SessionEndSignals::on_signal(gpointer self) {
  auto* signals = static_cast<SessionEndSignals*>(self);
  if (!signals->ended_) {
    // Set first, so the other signal arriving in a nested loop is ignored.
    signals->ended_ = true;
    signals->ending_();
  }
  return G_SOURCE_CONTINUE;  // a second signal must not end the process half-way through
}

}  // namespace nib::gtk
