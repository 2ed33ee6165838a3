#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <vector>

#include "nib/gtk/webkit/webkit_webview.h"
#include "nib/shell/platform_host.h"

namespace nib::gtk {

// The app windows that pages opened: each a resizable top-level window around one related web
// view, titled by its page, with the main window's icon. It shows when the engine says the page
// is ready, sized as the page asked (app_window_frame.h) over the main window; it closes from its
// close button or when its page calls window.close(). None of them ends the program; all close
// when the program's windows have.
class AppWindows final : public AppWindowOpener {
 public:
  explicit AppWindows(PlatformHost& host);
  ~AppWindows() override;
  AppWindows(const AppWindows&) = delete;
  AppWindows& operator=(const AppWindows&) = delete;

  WebKitWebView* open_app_window(WebkitWebview& opener, bool sized_by_page) override;
  // Closes every app window without reporting any to the host.
  void close_all();

 private:
  struct Window;
  static void on_ready_to_show(WebKitWebView* view, gpointer window);
  static void on_page_close(WebKitWebView* view, gpointer window);
  static void on_title(GObject* view, GParamSpec* property, gpointer window);
  static void on_destroy(GtkWidget* widget, gpointer window);

  PlatformHost& host_;
  std::vector<std::unique_ptr<Window>> windows_;
};

}  // namespace nib::gtk
