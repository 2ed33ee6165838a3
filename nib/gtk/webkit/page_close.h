#pragma once

#include <webkit2/webkit2.h>

#include <functional>

#include "nib/browsing/window_close.h"

namespace nib::gtk {

// Closing a window the way a browser closes a tab: the page's unload handlers run first
// (webkit_web_view_try_close), the engine's leave-page prompt asks the user where the page wants
// it, and only the page's agreement, or its silence past a short wait, closes the window.
// window.close() from the page takes the same path.
//
// The engine does not report "Stay". Its page process waits for the prompt's answer before it
// runs anything else, and it reports "Leave" (the close signal) as soon as it has the answer; so
// a script sent while the prompt shows completes only after the answer, and completes with no
// close reported before it exactly when the user chose "Stay".
class PageClose {
 public:
  // `agreed`: the page agreed (or did not answer); it may destroy this object. `stayed`: the
  // page's user chose to stay.
  PageClose(WebKitWebView* view, std::function<void()> agreed, std::function<void()> stayed);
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
  static void on_prompt_answered(GObject* view, GAsyncResult* result, gpointer self);
  void follow(CloseStep step);
  void stop_waiting();

  WebKitWebView* view_;
  std::function<void()> agreed_;
  std::function<void()> stayed_;
  WindowClose state_;
  guint wait_ = 0;
  GCancellable* probe_ = nullptr;  // the script that completes once the prompt is answered
};

}  // namespace nib::gtk
