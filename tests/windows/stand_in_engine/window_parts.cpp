/*
 * Plays the web view's side of what the program hears about its window. Calls on the controller go
 * straight to the record, while the web view keeps each handler the program registers and invokes
 * them in registration order when the scenario changes fullscreen or loads a document. A stored
 * handler carries one reference from its registration until the web view's destructor.
 */
#include "tests/windows/stand_in_engine/window_parts.h"

#include "tests/windows/stand_in_engine/page_window.h"
#include "tests/windows/stand_in_engine/recorder.h"
#include "tests/windows/stand_in_engine/scenarios.h"

namespace stand_in {
namespace {

// The arguments of the events whose arguments the program only holds: an object of their own,
// as the engine passes, answering IUnknown (no method of theirs is in the interface notes).
class PlainArgs final : public Com<IUnknown> {
 public:
  PlainArgs() : Com(std::initializer_list<GUID>{}) {}
};

}  // namespace

HRESULT STDMETHODCALLTYPE WindowController::MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) {
  record("move-focus", std::to_string(static_cast<int>(reason)));
  return S_OK;
}

HRESULT STDMETHODCALLTYPE WindowController::NotifyParentWindowPositionChanged() {
  record("parent-moved");
  return S_OK;
}

HRESULT STDMETHODCALLTYPE WindowController::put_AllowExternalDrop(BOOL allow) {
  // The refusal is tested first, so a refused call leaves neither a record nor a changed setting.
  if (refused("put_AllowExternalDrop")) return E_FAIL;
  record("allow-external-drop", allow ? "1" : "0");
  allow_external_drops(allow != FALSE);
  return S_OK;
}

WindowWebview::~WindowWebview() {
  for (auto* handler : fullscreen_handlers_) handler->Release();
  for (auto* handler : loading_handlers_) handler->Release();
}

HRESULT STDMETHODCALLTYPE WindowWebview::add_ContainsFullScreenElementChanged(
    ICoreWebView2ContainsFullScreenElementChangedEventHandler* handler,
    EventRegistrationToken* token) {
  if (refused("add_ContainsFullScreenElementChanged")) return E_FAIL;
  handler->AddRef();
  fullscreen_handlers_.push_back(handler);
  // Handlers are only appended, so the new count serves as a unique token: the first gets 1, the
  // second 2.
  token->value = static_cast<std::int64_t>(fullscreen_handlers_.size());
  return S_OK;
}

HRESULT STDMETHODCALLTYPE WindowWebview::get_ContainsFullScreenElement(BOOL* fullscreen) {
  *fullscreen = fullscreen_ ? TRUE : FALSE;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE WindowWebview::add_ContentLoading(
    ICoreWebView2ContentLoadingEventHandler* handler, EventRegistrationToken* token) {
  if (refused("add_ContentLoading")) return E_FAIL;
  handler->AddRef();
  loading_handlers_.push_back(handler);
  token->value = static_cast<std::int64_t>(loading_handlers_.size());
  return S_OK;
}

void WindowWebview::change_fullscreen(bool fullscreen) {
  // Set before the handlers run, because the event carries no state and a handler has to ask
  // get_ContainsFullScreenElement for it.
  fullscreen_ = fullscreen;
  auto* args = new PlainArgs();
  for (auto* handler : fullscreen_handlers_) handler->Invoke(this, args);
  args->Release();
}

void WindowWebview::load_new_document() {
  record("content-loading");
  auto* args = new PlainArgs();
  for (auto* handler : loading_handlers_) {
    // The object implements IUnknown alone, so a handler may hold and release these arguments, but
    // calling a ContentLoading method on them would run past the vtable.
    handler->Invoke(this, reinterpret_cast<ICoreWebView2ContentLoadingEventArgs*>(
                              static_cast<IUnknown*>(args)));
  }
  args->Release();
}

}  // namespace stand_in
