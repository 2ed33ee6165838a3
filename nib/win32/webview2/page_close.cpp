#include "nib/win32/webview2/page_close.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "nib/win32/webview2/co_task_text.h"
#include "nib/win32/webview2/com_object.h"

namespace nib::win32 {

using namespace wv2;

namespace {

// How long the blank navigation may take to show a sign of itself before the page counts as
// having kept its window.
constexpr std::chrono::milliseconds kPageAnswerWait{3000};
// How many started navigations are remembered to tell a superseded load's completion apart.
constexpr std::size_t kStartsKept = 16;

}  // namespace

PageClose::PageClose(std::function<void()> agreed, std::function<void()> stayed, RunAfter run_after)
    : agreed_(std::move(agreed)), stayed_(std::move(stayed)), run_after_(std::move(run_after)) {}

HRESULT PageClose::listen(ComPtr<ICoreWebView2> webview) {
  webview_ = std::move(webview);
  blank_pending_ = false;
  blank_.reset();
  started_.clear();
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
  result = webview_->add_NavigationStarting(
      handler<ICoreWebView2NavigationStartingEventHandler, ICoreWebView2*,
              ICoreWebView2NavigationStartingEventArgs*>(
          [weak](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
            if (auto held = weak.lock()) {
              held->navigation_starting(args);
            }
            return S_OK;
          })
          .get(),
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

void PageClose::navigation_starting(ICoreWebView2NavigationStartingEventArgs* args) {
  UINT64 id = 0;
  if (args == nullptr || FAILED(args->get_NavigationId(&id))) {
    return;
  }
  LPWSTR uri = nullptr;
  const std::wstring address = SUCCEEDED(args->get_Uri(&uri)) ? take_co_task_text(uri) : L"";
  if (blank_pending_ && !blank_ && address == L"about:blank") {
    blank_ = id;  // the page agreed to be left: its prompt, if any, is answered
    return;
  }
  started_.push_back(id);
  if (started_.size() > kStartsKept) {
    started_.pop_front();
  }
}

void PageClose::navigation_completed(ICoreWebView2NavigationCompletedEventArgs* args) {
  UINT64 id = 0;
  BOOL success = FALSE;
  if (!blank_pending_ || args == nullptr || FAILED(args->get_NavigationId(&id)) ||
      FAILED(args->get_IsSuccess(&success))) {
    return;
  }
  // The blank navigation ends: the one seen starting, or one refused before it could start. Any
  // other is a load that the blank navigation superseded, which says nothing of the page's answer.
  const bool seen_starting = std::find(started_.begin(), started_.end(), id) != started_.end();
  const bool blank = blank_ ? *blank_ == id : !seen_starting;
  if (!blank) {
    return;
  }
  blank_pending_ = false;
  blank_.reset();
  if (success != FALSE) {
    follow(state_.page_left());
  } else {
    stayed();
  }
}

void PageClose::wait_ended(unsigned wait) {
  if (wait != wait_ || !blank_pending_ || !state_.asking_page()) {
    return;
  }
  if (blank_) {
    follow(state_.page_left());  // it started, so the page has been left
    return;
  }
  // No sign of the blank navigation: the page kept its window without the engine telling. It
  // may still be left later (the prompt still open): blank_pending_ stays for that.
  stayed();
}

void PageClose::stayed() {
  if (!state_.asking_page()) {
    return;
  }
  follow(state_.page_stayed());
  stayed_();
}

void PageClose::follow(CloseStep step) {
  switch (step) {
    case CloseStep::nothing:
    case CloseStep::wait_again:  // this engine's own reports end the wait
      return;
    case CloseStep::ask_page: {
      // The page's beforeunload runs before this navigation may start.
      blank_pending_ = true;
      blank_.reset();
      if (!webview_ || FAILED(webview_->Navigate(L"about:blank"))) {
        blank_pending_ = false;
        follow(state_.wait_ended(false));  // nothing can ask the page: close
        return;
      }
      const unsigned wait = ++wait_;
      run_after_(kPageAnswerWait, [weak = weak_from_this(), wait] {
        if (auto held = weak.lock()) {
          held->wait_ended(wait);
        }
      });
      return;
    }
    case CloseStep::close_window:
      agreed_();  // may destroy the web view and this object with it
      return;
  }
}

}  // namespace nib::win32
