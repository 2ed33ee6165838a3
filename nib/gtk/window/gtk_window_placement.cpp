// Where a GtkPlatformWindow comes back, and bringing it forward for a later start.
#include <string>

#include "nib/gtk/window/gtk_window.h"
#include "nib/gtk/window/present_window.h"

namespace nib::gtk {

void GtkPlatformWindow::apply_placement(const WindowPlacement& placement) {
  // The placement is in device pixels; GTK places and sizes in logical ones.
  const int scale = std::max(1, gtk_widget_get_scale_factor(GTK_WIDGET(window_)));
  gtk_window_set_default_size(window_, static_cast<int>(placement.rect.width) / scale,
                              static_cast<int>(placement.rect.height) / scale);
  gtk_window_move(window_, placement.rect.x / scale, placement.rect.y / scale);
  if (placement.maximized) {
    gtk_window_maximize(window_);
  }
  if (placement.fullscreen) {
    gtk_window_fullscreen(window_);
  }
}

void GtkPlatformWindow::present(std::string_view startup_id) {
  present_window(window_, startup_id);
}

void present_window(GtkWindow* window, std::string_view startup_id) {
  if (!startup_id.empty()) {
    // Completes the later start's start-up notification (or the notification service's
    // activation), and lets the window manager see the request as the user's.
    gtk_window_set_startup_id(window, std::string(startup_id).c_str());
  }
  gtk_window_deiconify(window);
  gtk_window_present_with_time(window, gtk_get_current_event_time());
  // Without a window manager (or one that ignores the request) focus the window directly.
  if (GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window))) {
    gdk_window_raise(gdk_window);
    gdk_window_focus(gdk_window, GDK_CURRENT_TIME);
  }
}

}  // namespace nib::gtk
