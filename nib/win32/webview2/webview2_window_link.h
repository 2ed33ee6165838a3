#pragma once

#include <functional>
#include <string>

#include "nib/shell/platform_host.h"
#include "nib/win32/webview2/webview2_declarations.h"

namespace nib::win32 {

// What a web view reports to its window and to the framework besides loading pages.
struct WindowLink {
  PlatformHost* host = nullptr;
  std::string webview_label;
  // An element of the page entered (true) or left (false) fullscreen.
  std::function<void(bool)> fullscreen_requested;
  // A new document is loading (committed).
  std::function<void()> new_document;
};

// Ties a new web view to its window: the page takes files dragged in from another program as in
// a browser, but the engine opens none of them in the app's place (nib/browsing/file_drop.h);
// each new document is reported to the framework (its page's listeners are gone) and to the
// window, and fullscreen requests go to the window. Each part the runtime lacks is left out. A
// failure to register an event handler is returned.
HRESULT link_to_window(wv2::ICoreWebView2Controller& controller, wv2::ICoreWebView2& webview,
                       WindowLink link);

// Hands the keyboard to the page, to the element that had it before.
void focus_page(wv2::ICoreWebView2Controller& controller);

}  // namespace nib::win32
