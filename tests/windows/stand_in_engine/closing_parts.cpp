/*
 * Plays a page that closes its own window or answers when it is navigated away. The answers come
 * from state set beforehand, and leave_page uses up one counted stay per call.
 */
#include "tests/windows/stand_in_engine/closing_parts.h"

#include "tests/windows/stand_in_engine/event_args.h"
#include "tests/windows/stand_in_engine/recorder.h"
#include "tests/windows/stand_in_engine/scenarios.h"

namespace stand_in {

ClosingWebview::~ClosingWebview() {
  for (auto* handler : close_handlers_) handler->Release();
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
  // A hung page comes before both counters and leaves them as they are.
  if (hung_) {
    record("leave-page", "no answer");
    return Answer::none;
  }
  // Silent stays are spent before ordinary ones: with one of each, three calls give stay_silently,
  // stay and leave.
  if (silent_stays_ > 0) {
    --silent_stays_;
    record("leave-page", "stay silently");
    return Answer::stay_silently;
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
