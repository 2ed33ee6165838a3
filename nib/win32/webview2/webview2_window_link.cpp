#include "nib/win32/webview2/webview2_window_link.h"

#include <memory>
#include <utility>

#include "nib/win32/system/utf16.h"
#include "nib/win32/webview2/co_task_text.h"
#include "nib/win32/webview2/com_object.h"
#include "nib/win32/webview2/com_ptr.h"
#include "nib/win32/webview2/webview2_window_declarations.h"

namespace nib::win32 {

using namespace wv2;

HRESULT link_to_window(ICoreWebView2Controller& controller, ICoreWebView2& webview,
                       WindowLink link) {
  // The engine's default, said outright: the page takes outside drops as in a browser.
  if (auto dropping =
          ComPtr<ICoreWebView2Controller>::share(&controller).as<ICoreWebView2Controller4>()) {
    // External drops stay on: the page gets its own drag and drop events with the files, and a
    // drop the page does not take is kept from opening as the top document.
    if (const HRESULT refused = dropping->put_AllowExternalDrop(TRUE); FAILED(refused)) {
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
        if (shared->new_document) {
          shared->new_document();
        }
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
