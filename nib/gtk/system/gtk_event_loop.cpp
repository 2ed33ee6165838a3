/*
 * Opens the GTK display, then runs the main loop with the caller's start-up function queued before
 * the loop is entered.
 */
#include "nib/gtk/system/gtk_event_loop.h"

#include <gtk/gtk.h>

#include <memory>
#include <utility>

namespace nib::gtk {

std::optional<std::string> GtkEventLoop::initialize() {
  if (!gtk_init_check(nullptr, nullptr)) {
    const char* display = g_getenv("DISPLAY");
    return std::string("cannot open display: ") + (display != nullptr ? display : "");
  }
  return std::nullopt;
}

void GtkEventLoop::run(std::function<void()> on_ready) {
  // The idle source owns this heap copy: G_SOURCE_REMOVE ends the source after one call, and its
  // destroy function then deletes the copy.
  auto* ready = new std::function<void()>(std::move(on_ready));
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      ready, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
  gtk_main();
}

void GtkEventLoop::quit() {
  gtk_main_quit();
}

}  // namespace nib::gtk
