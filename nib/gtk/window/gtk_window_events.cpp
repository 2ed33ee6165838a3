// What happens to a GtkPlatformWindow, reported to the host as window events.
#include "nib/gtk/window/gtk_window.h"
#include "nib/gtk/window/webkit_drag_drop.h"

namespace nib::gtk {

// Turns GTK signals on the window into host events, each tagged with the window's label. Closing
// takes several steps: a delete request goes to the host, then to the page through the web view,
// and the page's answer comes back through the callbacks registered here, which end in close_now()
// if the host confirms it. The handlers receive this object as a raw pointer.
void GtkPlatformWindow::connect_window_events(bool take_file_drops) {
  menu_target_ = std::make_unique<MenuTarget>(
      MenuTarget{host_, label_, window_, WEBKIT_WEB_VIEW(webview_->widget())});
  g_signal_connect(window_, "configure-event", G_CALLBACK(on_configure), this);
  g_signal_connect(window_, "focus-in-event", G_CALLBACK(on_focus_in), this);
  g_signal_connect(window_, "focus-out-event", G_CALLBACK(on_focus_out), this);
  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
  webview_->on_close(
      [this] {
        // A false answer from the host leaves the window open even though the page agreed.
        if (host_.page_agreed_to_close(label_)) {
          close_now();  // may delete this window
        }
      },
      [this] { host_.page_kept_window(label_); });
  g_signal_connect(window_, "notify::scale-factor", G_CALLBACK(on_scale_factor), this);
  if (take_file_drops) {
    report_file_drops(webview_->widget(), host_, label_);
  }
}

gboolean GtkPlatformWindow::on_configure(GtkWidget* /*widget*/, GdkEventConfigure* event,
                                         gpointer self) {
  auto* window = static_cast<GtkPlatformWindow*>(self);
  const int scale = window->scale();
  // GTK gives logical pixels and the host gets device pixels: 800 by 600 at scale 2 is reported as
  // 1600 by 1200.
  const PhysicalSize size{static_cast<std::uint32_t>(event->width * scale),
                          static_cast<std::uint32_t>(event->height * scale)};
  const PhysicalPosition position{event->x * scale, event->y * scale};
  // One configure event covers both moves and resizes, so each part is compared with its last
  // reported value. Both start empty, so the first event reports size and position.
  if (window->last_size_ != size) {
    // Stored before the host is called, so a configure event arriving during that call is compared
    // with the new size.
    window->last_size_ = size;
    window->host_.window_event(window->label_, window_events::Resized{size});
  }
  if (window->last_position_ != position) {
    window->last_position_ = position;
    window->host_.window_event(window->label_, window_events::Moved{position});
  }
  // FALSE lets GTK's own handling of the event continue.
  return FALSE;
}

gboolean GtkPlatformWindow::on_focus_in(GtkWidget* /*widget*/, GdkEventFocus* /*event*/,
                                        gpointer self) {
  auto* window = static_cast<GtkPlatformWindow*>(self);
  window->host_.window_event(window->label_, window_events::Focused{});
  return FALSE;
}

gboolean GtkPlatformWindow::on_focus_out(GtkWidget* /*widget*/, GdkEventFocus* /*event*/,
                                         gpointer self) {
  auto* window = static_cast<GtkPlatformWindow*>(self);
  window->host_.window_event(window->label_, window_events::Blurred{});
  return FALSE;
}

// The close button, Alt+F4 and the window menu: the page has its say first, and the window
// closes once it agrees (or does not answer in a short while).
gboolean GtkPlatformWindow::on_delete(GtkWidget* /*widget*/, GdkEvent* /*event*/, gpointer self) {
  auto* window = static_cast<GtkPlatformWindow*>(self);
  if (window->host_.close_requested(window->label_)) {
    window->request_close();
  }
  // TRUE stops GTK from destroying the window by default, whatever the host answered; destruction
  // is left to close_now().
  return TRUE;
}

void GtkPlatformWindow::request_close() {
  webview_->request_close();
}

void GtkPlatformWindow::hide() {
  gtk_widget_hide(GTK_WIDGET(window_));
}

void GtkPlatformWindow::end_session() {
  webview_->end_session();
}

void GtkPlatformWindow::close_now() {
  if (destroyed_) {
    return;
  }
  // Sent while the window still exists, since the destroy below may free the label and this
  // object.
  host_.window_event(label_, window_events::CloseRequested{});
  gtk_widget_destroy(GTK_WIDGET(window_));  // may delete this window
}

void GtkPlatformWindow::on_scale_factor(GObject* /*widget*/, GParamSpec* /*property*/,
                                        gpointer self) {
  auto* window = static_cast<GtkPlatformWindow*>(self);
  // The size goes along because the same logical size covers a different number of device pixels
  // at the new scale.
  window->host_.window_event(window->label_, window_events::ScaleFactorChanged{
                                                 window->scale_factor(), window->inner_size()});
}

}  // namespace nib::gtk
