#include "tests/windows/stand_in_engine/window_parts.h"

#include "tests/windows/stand_in_engine/recorder.h"
#include "tests/windows/stand_in_engine/scenarios.h"

namespace stand_in {

HRESULT STDMETHODCALLTYPE WindowController::MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) {
  record("move-focus", std::to_string(static_cast<int>(reason)));
  return S_OK;
}

HRESULT STDMETHODCALLTYPE WindowController::NotifyParentWindowPositionChanged() {
  record("parent-moved");
  return S_OK;
}

HRESULT STDMETHODCALLTYPE WindowController::put_AllowExternalDrop(BOOL allow) {
  if (refused("put_AllowExternalDrop")) return E_FAIL;
  record("allow-external-drop", allow ? "1" : "0");
  return S_OK;
}

WindowWebview::~WindowWebview() {
  for (auto* handler : fullscreen_handlers_) handler->Release();
  for (auto* handler : loading_handlers_) handler->Release();
}

HRESULT STDMETHODCALLTYPE WindowWebview::add_ContainsFullScreenElementChanged(
    ICoreWebView2ContainsFullScreenElementChangedEventHandler* handler,
    EventRegistrationToken* token) {
  handler->AddRef();
  fullscreen_handlers_.push_back(handler);
  token->value = static_cast<std::int64_t>(fullscreen_handlers_.size());
  return S_OK;
}

HRESULT STDMETHODCALLTYPE WindowWebview::get_ContainsFullScreenElement(BOOL* fullscreen) {
  *fullscreen = fullscreen_ ? TRUE : FALSE;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE WindowWebview::add_ContentLoading(
    ICoreWebView2ContentLoadingEventHandler* handler, EventRegistrationToken* token) {
  handler->AddRef();
  loading_handlers_.push_back(handler);
  token->value = static_cast<std::int64_t>(loading_handlers_.size());
  return S_OK;
}

void WindowWebview::change_fullscreen(bool fullscreen) {
  fullscreen_ = fullscreen;
  for (auto* handler : fullscreen_handlers_) handler->Invoke(this, nullptr);
}

void WindowWebview::load_new_document() {
  record("content-loading");
  for (auto* handler : loading_handlers_) handler->Invoke(this, nullptr);
}

}  // namespace stand_in
