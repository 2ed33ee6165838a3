#pragma once

#include "tests/windows/stand_in_engine/window_parts.h"

namespace stand_in {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// The page's part in closing its window. A page may have a beforeunload handler: the engine then
// shows its leave-page prompt when the page is navigated away, and the user answers "Stay" (the
// navigation fails as cancelled) or "Leave" (it completes). A hung page answers nothing. The page
// may also call window.close() (WindowCloseRequested).
struct ClosingWebview : WindowWebview {
  enum class Answer { leave, stay, stay_silently, none };

  ClosingWebview() = default;
  ClosingWebview(const ClosingWebview&) = delete;
  ClosingWebview& operator=(const ClosingWebview&) = delete;
  ~ClosingWebview();
  HRESULT STDMETHODCALLTYPE
  add_WindowCloseRequested(ICoreWebView2WindowCloseRequestedEventHandler* handler,
                           EventRegistrationToken* token) override;

  // The next `stays` navigations away are answered "Stay" at the prompt.
  void page_asks(int stays) { stays_ = stays; }
  // ... answered "Stay", after which the engine reports nothing at all of the navigation.
  void page_keeps_silently(int stays) { silent_stays_ = stays; }
  // The page stops answering.
  void page_hangs() { hung_ = true; }
  // The page calls window.close().
  void request_window_close();
  // How the page answers a navigation away from it (recorded as "leave-page").
  Answer leave_page();

 private:
  int stays_ = 0;
  int silent_stays_ = 0;
  bool hung_ = false;
  std::vector<ICoreWebView2WindowCloseRequestedEventHandler*> close_handlers_;
};

#pragma GCC diagnostic pop

}  // namespace stand_in
