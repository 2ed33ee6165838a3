/*
 * Plays what a new window needs from the engine: the place and size window.open asked for, and a
 * document title whose changes are reported. A handler stays registered, with a reference held,
 * until the web view is destroyed. page_titled drives the title path, and a handler reads the new
 * text back through get_DocumentTitle.
 */
#include "tests/windows/stand_in_engine/app_window_parts.h"

#include <cstring>

#include "tests/windows/stand_in_engine/recorder.h"
#include "tests/windows/stand_in_engine/scenarios.h"

namespace stand_in {

HRESULT STDMETHODCALLTYPE WindowFeatures::get_HasPosition(BOOL* has) {
  *has = asked_.has_position ? TRUE : FALSE;
  return S_OK;
}
HRESULT STDMETHODCALLTYPE WindowFeatures::get_HasSize(BOOL* has) {
  *has = asked_.has_size ? TRUE : FALSE;
  return S_OK;
}
HRESULT STDMETHODCALLTYPE WindowFeatures::get_Left(UINT32* value) {
  *value = asked_.left;
  return S_OK;
}
HRESULT STDMETHODCALLTYPE WindowFeatures::get_Top(UINT32* value) {
  *value = asked_.top;
  return S_OK;
}
HRESULT STDMETHODCALLTYPE WindowFeatures::get_Width(UINT32* value) {
  *value = asked_.width;
  return S_OK;
}
HRESULT STDMETHODCALLTYPE WindowFeatures::get_Height(UINT32* value) {
  *value = asked_.height;
  return S_OK;
}

AppWindowWebview::~AppWindowWebview() {
  for (auto* handler : title_handlers_) handler->Release();
}

HRESULT STDMETHODCALLTYPE AppWindowWebview::add_DocumentTitleChanged(
    ICoreWebView2DocumentTitleChangedEventHandler* handler, EventRegistrationToken* token) {
  if (refused("add_DocumentTitleChanged")) return E_FAIL;
  handler->AddRef();
  title_handlers_.push_back(handler);
  // Tokens are the list's size after the push, so the first handler gets 1 and the second 2.
  token->value = static_cast<std::int64_t>(title_handlers_.size());
  record("add_DocumentTitleChanged");
  return S_OK;
}

HRESULT STDMETHODCALLTYPE AppWindowWebview::get_DocumentTitle(LPWSTR* title) {
  const std::size_t bytes = (title_.size() + 1) * sizeof(wchar_t);
  *title = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  std::memcpy(*title, title_.c_str(), bytes);
  return S_OK;
}

void AppWindowWebview::page_titled(const std::wstring& title, HWND window) {
  // Stored before the handlers run, since they get no arguments and must ask the sender for the
  // title.
  title_ = title;
  for (auto* handler : title_handlers_) handler->Invoke(this, nullptr);
  wchar_t shown[256] = {};
  // Read after the handlers, so the record shows their effect; a title over 255 characters is cut.
  GetWindowTextW(window, shown, 256);
  record("window-title", narrow(shown));
}

}  // namespace stand_in
