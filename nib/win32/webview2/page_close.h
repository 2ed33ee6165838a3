#pragma once

#include <functional>
#include <memory>

#include "nib/browsing/window_close.h"
#include "nib/win32/webview2/com_ptr.h"
#include "nib/win32/webview2/webview2_declarations.h"

namespace nib::win32 {

// Closing a window the way a browser closes a tab, with what this engine offers. It has no call
// that runs a page's unload handlers and reports the page's answer, so the page is sent to
// "about:blank": the engine runs the page's beforeunload handler first and, where the page asks,
// shows its own leave-page prompt with its own texts. The navigation completing means the page
// agreed and the window closes; its failing (the user chose "Stay") keeps the window. A
// window.close() from the page (WindowCloseRequested) takes the same path. A page that hangs
// does not answer, and the engine's report of it as unresponsive (or of any ended process)
// closes the window. The decisions are the shared WindowClose's.
class PageClose : public std::enable_shared_from_this<PageClose> {
 public:
  // `close_window` closes the window for good.
  explicit PageClose(std::function<void()> close_window);

  // Listens to `webview`'s events (again after the engine was recreated).
  HRESULT listen(ComPtr<wv2::ICoreWebView2> webview);
  // The user or the program asked to close the window.
  void request();
  // The session is ending. True when the window is to close now, at once and without asking the
  // page (the caller closes it: a posted close could come after the system ends the process).
  bool end_session();
  // The engine's browser process ended: a close that waited for the page goes ahead (there is
  // no page left to ask).
  void engine_ended();

 private:
  void follow(CloseStep step);
  void navigation_completed(wv2::ICoreWebView2NavigationCompletedEventArgs* args);

  std::function<void()> close_window_;
  WindowClose state_;
  ComPtr<wv2::ICoreWebView2> webview_;
};

}  // namespace nib::win32
