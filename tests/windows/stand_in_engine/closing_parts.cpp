#include "tests/windows/stand_in_engine/closing_parts.h"

#include "tests/windows/stand_in_engine/event_args.h"
#include "tests/windows/stand_in_engine/recorder.h"
#include "tests/windows/stand_in_engine/scenarios.h"

namespace stand_in {

ClosingWebview::~ClosingWebview() {
  for (auto* handler : close_handlers_) handler->Release();
  for (auto* handler : starting_handlers_) handler->Release();
}

HRESULT STDMETHODCALLTYPE ClosingWebview::add_NavigationStarting(
    ICoreWebView2NavigationStartingEventHandler* handler, EventRegistrationToken* token) {
  if (refused("add_NavigationStarting")) return E_FAIL;
  handler->AddRef();
  starting_handlers_.push_back(handler);
  token->value = static_cast<std::int64_t>(starting_handlers_.size());
  return S_OK;
}

bool ClosingWebview::navigation_starts(const std::wstring& uri) {
  auto* args = new NavigationStartingArgs(uri);
  for (auto* handler : starting_handlers_) handler->Invoke(this, args);
  const bool cancelled = args->cancelled();
  record("top-navigation", narrow(uri.c_str()) + (cancelled ? " cancelled" : " allowed"));
  args->Release();
  return !cancelled;
}

HRESULT STDMETHODCALLTYPE ClosingWebview::add_WindowCloseRequested(
    ICoreWebView2WindowCloseRequestedEventHandler* handler, EventRegistrationToken* token) {
  if (refused("add_WindowCloseRequested")) return E_FAIL;
  handler->AddRef();
  close_handlers_.push_back(handler);
  token->value = static_cast<std::int64_t>(close_handlers_.size());
  record("add_WindowCloseRequested");
  return S_OK;
}

void ClosingWebview::request_window_close() {
  record("window-close-requested");
  for (auto* handler : close_handlers_) handler->Invoke(this, nullptr);
}

ClosingWebview::Answer ClosingWebview::leave_page() {
  if (hung_) {
    record("leave-page", "no answer");
    return Answer::none;
  }
  if (stays_ > 0) {
    --stays_;
    record("leave-page", "stay");
    return Answer::stay;
  }
  record("leave-page", "leave");
  return Answer::leave;
}

}  // namespace stand_in
