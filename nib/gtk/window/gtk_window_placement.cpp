// Where a GtkPlatformWindow comes back or an app window opens, and bringing it forward for a
// later start.
#include <string>

#include "nib/gtk/window/gtk_window.h"
#include "nib/gtk/window/present_window.h"

namespace nib::gtk {
namespace {

int device_scale(GtkWindow* window) {
  return std::max(1, gtk_widget_get_scale_factor(GTK_WIDGET(window)));
}

// What the page asked of its window's frame: the engine reports the frame with the page's
// features applied to the one the window had, so what differs from that is what the page asked.
RequestedFrame page_features(WebKitWebView* view, const DesktopRect& before) {
  GdkRectangle frame{};
  webkit_window_properties_get_geometry(webkit_web_view_get_window_properties(view), &frame);
  RequestedFrame features;
  if (frame.x != before.x || frame.y != before.y) {
    features.x = frame.x;
    features.y = frame.y;
  }
  if (frame.width > 0 && static_cast<std::uint32_t>(frame.width) != before.width) {
    features.width = frame.width;
  }
  if (frame.height > 0 && static_cast<std::uint32_t>(frame.height) != before.height) {
    features.height = frame.height;
  }
  return features;
}

}  // namespace

void GtkPlatformWindow::open_as_app_window(const RelatedWindow& related) {
  place_ = related.place;
  gtk_window_set_resizable(window_, TRUE);
  const int scale = device_scale(window_);
  const DesktopRect frame = place_({});
  first_frame_ = {frame.x / scale, frame.y / scale, frame.width / static_cast<std::uint32_t>(scale),
                  frame.height / static_cast<std::uint32_t>(scale)};
  move_and_size(frame);  // the engine applies the page's features to this frame
  WebKitWebView* view = WEBKIT_WEB_VIEW(webview_->widget());
  g_signal_connect(view, "ready-to-show", G_CALLBACK(on_ready_to_show), this);
  g_signal_connect(view, "notify::title", G_CALLBACK(on_page_title), this);
  g_signal_connect(view, "notify::uri", G_CALLBACK(on_page_title), this);
  gtk_widget_show(webview_->content());
}

void GtkPlatformWindow::move_and_size(const DesktopRect& device_frame) {
  const int scale = device_scale(window_);
  gtk_window_set_default_size(window_, static_cast<int>(device_frame.width) / scale,
                              static_cast<int>(device_frame.height) / scale);
  gtk_window_resize(window_, std::max(1, static_cast<int>(device_frame.width) / scale),
                    std::max(1, static_cast<int>(device_frame.height) / scale));
  gtk_window_move(window_, device_frame.x / scale, device_frame.y / scale);
}

void GtkPlatformWindow::on_ready_to_show(WebKitWebView* view, gpointer self) {
  auto* window = static_cast<GtkPlatformWindow*>(self);
  window->move_and_size(window->place_(page_features(view, window->first_frame_)));
  gtk_widget_show_all(GTK_WIDGET(window->window_));
  gtk_widget_grab_focus(window->webview_->widget());  // typing goes to the page at once
}

void GtkPlatformWindow::on_page_title(GObject* view, GParamSpec* /*property*/, gpointer self) {
  auto* window = static_cast<GtkPlatformWindow*>(self);
  const char* title = webkit_web_view_get_title(WEBKIT_WEB_VIEW(view));
  const char* address = webkit_web_view_get_uri(WEBKIT_WEB_VIEW(view));
  const std::string shown = window->host_.app_window_title(title != nullptr ? title : "",
                                                           address != nullptr ? address : "");
  if (!shown.empty()) {
    gtk_window_set_title(window->window_, shown.c_str());
  }
}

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
