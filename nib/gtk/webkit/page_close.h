#pragma once

#include <webkit2/webkit2.h>

#include <functional>

#include "nib/browsing/window_close.h"

namespace nib::gtk {

// Closing a window the way a browser closes a tab: the page's unload handlers run first
// (webkit_web_view_try_close), the engine's leave-page prompt asks the user where the page wants
// it, and only the page's agreement, or its silence past a short wait, closes the window.
// window.close() from the page takes the same path.
class PageClose {
 public:
  // `close_window` closes the window for good; it may destroy this object.
  PageClose(WebKitWebView* view, std::function<void()> close_window);
  ~PageClose();
  PageClose(const PageClose&) = delete;
  PageClose& operator=(const PageClose&) = delete;

  // The user, a key or the program asked to close the window.
  void request();
  // The session is ending: the window closes at once, without asking the page.
  void end_session();

 private:
  static void on_close(WebKitWebView* view, gpointer self);
  static gboolean on_script_dialog(WebKitWebView* view, WebKitScriptDialog* dialog, gpointer self);
  static gboolean on_wait_ended(gpointer self);
  void follow(CloseStep step);
  void stop_waiting();

  WebKitWebView* view_;
  std::function<void()> close_window_;
  WindowClose state_;
  guint wait_ = 0;
};

}  // namespace nib::gtk
