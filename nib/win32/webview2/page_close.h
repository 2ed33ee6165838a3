#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "nib/browsing/window_close.h"
#include "nib/win32/webview2/com_ptr.h"
#include "nib/win32/webview2/webview2_declarations.h"

namespace nib::win32 {

// Closing a window the way a browser closes a tab, with what this engine offers. It has no call
// that runs a page's unload handlers and reports the page's answer, so the page is sent to
// "about:blank": the engine runs the page's beforeunload handler first and, where the page asks,
// shows its own leave-page prompt with its own texts, all before that navigation starts. So the
// close follows the blank navigation it started, known by its navigation id once it starts:
// - it completes: the page has been left and the window closes;
// - it fails, or it is refused before it started (a failed completion of a navigation never seen
//   starting), or nothing of it comes within a few seconds (the user chose "Stay" and the engine
//   reported nothing): the page keeps the window, which is open again, so a later close asks
//   again; should the blank navigation still complete later, the page has been left after all,
//   and the window closes.
// The completion of another navigation (a load under way that the blank one superseded) is none
// of the close's business. A window.close() from the page (WindowCloseRequested) takes the same
// path. A page that hangs does not answer, and the engine's report of it as unresponsive (or of
// any ended process) closes the window. The decisions are the shared WindowClose's.
class PageClose : public std::enable_shared_from_this<PageClose> {
 public:
  using RunAfter = std::function<void(std::chrono::milliseconds, std::function<void()>)>;
  // `agreed`: the page agreed to close (or cannot answer). `stayed`: the page keeps the window.
  // `run_after` runs its function on the event loop after a while.
  PageClose(std::function<void()> agreed, std::function<void()> stayed, RunAfter run_after);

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
  void navigation_starting(wv2::ICoreWebView2NavigationStartingEventArgs* args);
  void navigation_completed(wv2::ICoreWebView2NavigationCompletedEventArgs* args);
  void wait_ended(unsigned wait);
  void stayed();

  std::function<void()> agreed_;
  std::function<void()> stayed_;
  RunAfter run_after_;
  WindowClose state_;
  ComPtr<wv2::ICoreWebView2> webview_;
  bool blank_pending_ = false;          // the blank navigation was asked for and has not ended
  std::optional<std::uint64_t> blank_;  // its id, once it started
  std::deque<std::uint64_t> started_;   // the ids of the last navigations seen starting
  unsigned wait_ = 0;                   // numbers the waits, so that only the last one counts
};

}  // namespace nib::win32
