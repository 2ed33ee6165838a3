#include "nib/win32/webview2/page_close.h"

#include <utility>

#include "nib/win32/webview2/com_object.h"

namespace nib::win32 {

using namespace wv2;

PageClose::PageClose(std::function<void()> close_window) : close_window_(std::move(close_window)) {}

HRESULT PageClose::listen(ComPtr<ICoreWebView2> webview) {
  webview_ = std::move(webview);
  const std::weak_ptr<PageClose> weak = weak_from_this();
  EventRegistrationToken token{};
  HRESULT result = webview_->add_WindowCloseRequested(
      handler<ICoreWebView2WindowCloseRequestedEventHandler, ICoreWebView2*,
              IUnknown*>([weak](ICoreWebView2*, IUnknown*) {
        if (auto held = weak.lock()) {
          held->follow(held->state_.page_closing());
        }
        return S_OK;
      }).get(),
      &token);
  if (FAILED(result)) {
    return result;
  }
  result = webview_->add_NavigationCompleted(
      handler<ICoreWebView2NavigationCompletedEventHandler, ICoreWebView2*,
              ICoreWebView2NavigationCompletedEventArgs*>(
          [weak](ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs* args) {
            if (auto held = weak.lock()) {
              held->navigation_completed(args);
            }
            return S_OK;
          })
          .get(),
      &token);
  if (FAILED(result)) {
    return result;
  }
  // A page that hangs in its handler never lets the navigation end; the engine says so.
  return webview_->add_ProcessFailed(
      handler<ICoreWebView2ProcessFailedEventHandler, ICoreWebView2*,
              ICoreWebView2ProcessFailedEventArgs*>([weak](ICoreWebView2*,
                                                           ICoreWebView2ProcessFailedEventArgs*) {
        if (auto held = weak.lock()) {
          held->follow(held->state_.wait_ended(false));
        }
        return S_OK;
      }).get(),
      &token);
}

void PageClose::request() {
  follow(state_.close_requested());
}

bool PageClose::end_session() {
  return state_.session_ending() == CloseStep::close_window;
}

void PageClose::engine_ended() {
  follow(state_.wait_ended(false));
}

void PageClose::navigation_completed(ICoreWebView2NavigationCompletedEventArgs* args) {
  if (!state_.asking_page() || args == nullptr) {
    return;
  }
  BOOL success = FALSE;
  if (FAILED(args->get_IsSuccess(&success))) {
    return;
  }
  follow(success != FALSE ? state_.page_closing() : state_.page_stayed());
}

void PageClose::follow(CloseStep step) {
  switch (step) {
    case CloseStep::nothing:
    case CloseStep::wait_again:  // this engine's own report ends the wait
      return;
    case CloseStep::ask_page:
      // The page's beforeunload runs before this navigation may start.
      if (!webview_ || FAILED(webview_->Navigate(L"about:blank"))) {
        follow(state_.wait_ended(false));  // nothing can ask the page: close
      }
      return;
    case CloseStep::close_window:
      close_window_();  // may destroy the web view and this object with it
      return;
  }
}

}  // namespace nib::win32
