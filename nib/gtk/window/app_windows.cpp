/*
 * Gives each web view that a page opens its own top-level window and keeps the pair in a heap
 * record, which the signal handlers receive as their data. A window is built hidden around a view
 * related to the opener's, and that view is returned; the engine's ready-to-show later sets the
 * final frame and shows it. A page's close and the window's close button both end in GTK's destroy
 * signal, where the record is erased and the host told. Closing all windows drops the handlers
 * first, so the host hears nothing.
 */
#include "nib/gtk/window/app_windows.h"

#include <algorithm>
#include <string>
#include <utility>

#include "nib/desktop/app_window_frame.h"

namespace nib::gtk {

struct AppWindows::Window {
  AppWindows* owner = nullptr;
  GtkWindow* window = nullptr;
  std::unique_ptr<WebkitWebview> webview;
  GtkWindow* anchor = nullptr;  // the main window, which it opens over
  bool sized_by_page = false;

  // Handlers are matched by their data pointer, this record, so those on both objects go together.
  // It must run while the web view and the window still exist.
  void disconnect() {
    g_signal_handlers_disconnect_by_data(webview->view(), this);
    g_signal_handlers_disconnect_by_data(window, this);
  }
};

namespace {

// Negative extents become 0 before the cast, where -1 would turn into 4294967295.
DesktopRect rect_of(const GdkRectangle& area) {
  return {area.x, area.y, static_cast<std::uint32_t>(std::max(0, area.width)),
          static_cast<std::uint32_t>(std::max(0, area.height))};
}

// The work area of the display the main window is on (or of the primary one), in logical pixels.
DesktopRect work_area(GtkWindow* anchor) {
  GdkDisplay* display = gdk_display_get_default();
  // The main window has no GdkWindow until it is realized; the primary monitor is used then.
  GdkWindow* shown = anchor != nullptr ? gtk_widget_get_window(GTK_WIDGET(anchor)) : nullptr;
  GdkMonitor* monitor = shown != nullptr ? gdk_display_get_monitor_at_window(display, shown)
                                         : gdk_display_get_primary_monitor(display);
  // GDK may name no primary monitor, so the first one stands in. With no monitor at all, the area
  // stays the default app window size at 0,0.
  if (monitor == nullptr) {
    monitor = gdk_display_get_monitor(display, 0);
  }
  GdkRectangle area{0, 0, static_cast<int>(kAppWindowWidth), static_cast<int>(kAppWindowHeight)};
  if (monitor != nullptr) {
    gdk_monitor_get_workarea(monitor, &area);
  }
  return rect_of(area);
}

// Without a main window this is an empty rectangle at 0,0.
DesktopRect frame_of(GtkWindow* window) {
  GdkRectangle frame{};
  if (window != nullptr) {
    gtk_window_get_position(window, &frame.x, &frame.y);
    gtk_window_get_size(window, &frame.width, &frame.height);
  }
  return rect_of(frame);
}

// Where the window goes before the page has said anything: the frame of a window that asks for
// nothing. The engine starts from it and applies window.open's features to it.
DesktopRect default_frame(GtkWindow* anchor) {
  return app_window_frame({}, work_area(anchor), frame_of(anchor));
}

// What the page asked for with window.open's features, over the default frame.
RequestedFrame requested_frame(WebKitWebView* view) {
  GdkRectangle asked{};
  webkit_window_properties_get_geometry(webkit_web_view_get_window_properties(view), &asked);
  RequestedFrame requested;
  requested.x = asked.x;
  requested.y = asked.y;
  requested.width = asked.width;
  requested.height = asked.height;
  return requested;
}

}  // namespace

AppWindows::AppWindows(PlatformHost& host) : host_(host) {}

AppWindows::~AppWindows() {
  close_all();
}

WebKitWebView* AppWindows::open_app_window(WebkitWebview& opener, bool sized_by_page) {
  auto window = std::make_unique<Window>();
  window->owner = this;
  window->anchor = opener.anchor();
  window->sized_by_page = sized_by_page;
  window->webview = std::make_unique<WebkitWebview>(opener);
  window->webview->open_app_windows_with(this);
  window->window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_resizable(window->window, TRUE);
  if (window->anchor != nullptr) {
    gtk_window_set_title(window->window, gtk_window_get_title(window->anchor));
    if (GdkPixbuf* icon = gtk_window_get_icon(window->anchor)) {
      gtk_window_set_icon(window->window, icon);
    }
  }
  gtk_container_add(GTK_CONTAINER(window->window), window->webview->content());
  // The engine reads the window's frame when it applies the page's features.
  const DesktopRect frame = default_frame(window->anchor);
  gtk_window_set_default_size(window->window, static_cast<int>(frame.width),
                              static_cast<int>(frame.height));
  gtk_window_move(window->window, frame.x, frame.y);

  // The handlers get the record's own address, which stays the same when the unique_ptr moves into
  // the vector or the vector grows.
  Window* raw = window.get();
  WebKitWebView* view = raw->webview->view();
  g_signal_connect(view, "ready-to-show", G_CALLBACK(on_ready_to_show), raw);
  g_signal_connect(view, "close", G_CALLBACK(on_page_close), raw);
  g_signal_connect(view, "notify::title", G_CALLBACK(on_title), raw);
  g_signal_connect(view, "notify::uri", G_CALLBACK(on_title), raw);
  g_signal_connect(raw->window, "destroy", G_CALLBACK(on_destroy), raw);
  windows_.push_back(std::move(window));
  return view;
}

void AppWindows::close_all() {
  // The list is emptied before the first window is destroyed, so the loop walks a vector that no
  // other method can reach. The records live until the loop ends.
  for (auto& window : std::exchange(windows_, {})) {
    window->disconnect();
    gtk_widget_destroy(GTK_WIDGET(window->window));
  }
}

void AppWindows::on_ready_to_show(WebKitWebView* view, gpointer data) {
  auto* window = static_cast<Window*>(data);
  // The page's features are known only now, so the frame set at creation is worked out again.
  const DesktopRect frame = window->sized_by_page
                                ? app_window_frame(requested_frame(view), work_area(window->anchor),
                                                   frame_of(window->anchor))
                                : default_frame(window->anchor);
  gtk_window_set_default_size(window->window, static_cast<int>(frame.width),
                              static_cast<int>(frame.height));
  gtk_window_move(window->window, frame.x, frame.y);
  gtk_widget_show_all(GTK_WIDGET(window->window));
}

void AppWindows::on_page_close(WebKitWebView* /*view*/, gpointer data) {
  gtk_widget_destroy(GTK_WIDGET(static_cast<Window*>(data)->window));
}

void AppWindows::on_title(GObject* view, GParamSpec* /*property*/, gpointer data) {
  auto* window = static_cast<Window*>(data);
  const char* title = webkit_web_view_get_title(WEBKIT_WEB_VIEW(view));
  const char* address = webkit_web_view_get_uri(WEBKIT_WEB_VIEW(view));
  // This runs for a changed address as well as a changed title, since the host makes the title
  // from both. An empty answer leaves the present title, at first the main window's.
  const std::string shown = window->owner->host_.app_window_title(
      title != nullptr ? title : "", address != nullptr ? address : "");
  if (!shown.empty()) {
    gtk_window_set_title(window->window, shown.c_str());
  }
}

void AppWindows::on_destroy(GtkWidget* /*widget*/, gpointer data) {
  auto* window = static_cast<Window*>(data);
  // Fetched ahead of the erase, which frees the record; from there on only the owner may be used.
  AppWindows& owner = *window->owner;
  window->disconnect();
  auto it = std::find_if(owner.windows_.begin(), owner.windows_.end(),
                         [window](const auto& held) { return held.get() == window; });
  if (it != owner.windows_.end()) {
    owner.windows_.erase(it);  // the web view goes with the window
  }
  owner.host_.app_window_closed();
}

}  // namespace nib::gtk
