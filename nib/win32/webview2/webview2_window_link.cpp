#include "nib/win32/webview2/webview2_window_link.h"

#include <memory>
#include <utility>

#include "nib/win32/webview2/com_object.h"
#include "nib/win32/webview2/com_ptr.h"
#include "nib/win32/webview2/webview2_window_declarations.h"

namespace nib::win32 {

using namespace wv2;

namespace {

template <typename Handler, typename... Arguments, typename Function>
ComPtr<Handler> handler(Function function) {
  return ComPtr<Handler>::adopt(new FunctionHandler<Handler, Arguments...>(
      std::function<HRESULT(Arguments...)>(std::move(function))));
}

}  // namespace

HRESULT link_to_window(ICoreWebView2Controller& controller, ICoreWebView2& webview,
                       WindowLink link) {
  // A file dropped on a page that does not handle it would be opened as a page in its place.
  if (auto dropping =
          ComPtr<ICoreWebView2Controller>::share(&controller).as<ICoreWebView2Controller4>()) {
    if (const HRESULT refused = dropping->put_AllowExternalDrop(FALSE); FAILED(refused)) {
      return refused;
    }
  }

  auto shared = std::make_shared<WindowLink>(std::move(link));
  EventRegistrationToken token{};
  HRESULT result = webview.add_ContentLoading(
      handler<ICoreWebView2ContentLoadingEventHandler, ICoreWebView2*,
              ICoreWebView2ContentLoadingEventArgs*>([shared](
                                                         ICoreWebView2*,
                                                         ICoreWebView2ContentLoadingEventArgs*) {
        shared->host->page_committed(shared->webview_label);
        return S_OK;
      }).get(),
      &token);
  if (FAILED(result)) {
    return result;
  }
  return webview.add_ContainsFullScreenElementChanged(
      handler<ICoreWebView2ContainsFullScreenElementChangedEventHandler, ICoreWebView2*,
              IUnknown*>([shared](ICoreWebView2* sender, IUnknown*) {
        BOOL fullscreen = FALSE;
        if (sender != nullptr && SUCCEEDED(sender->get_ContainsFullScreenElement(&fullscreen)) &&
            shared->fullscreen_requested) {
          shared->fullscreen_requested(fullscreen != FALSE);
        }
        return S_OK;
      }).get(),
      &token);
}

void focus_page(ICoreWebView2Controller& controller) {
  controller.MoveFocus(kMoveFocusProgrammatic);
}

}  // namespace nib::win32
