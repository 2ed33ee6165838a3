#pragma once

#include <windows.h>

#include <cstddef>

#include "nib/shell/platform_host.h"
#include "nib/win32/webview2/com_ptr.h"
#include "nib/win32/webview2/webview2_declarations.h"

namespace nib::win32 {

// What a web view's new-window requests are answered with.
struct NewWindowContext {
  PlatformHost* host = nullptr;
  ComPtr<wv2::ICoreWebView2Environment> environment;  // app windows' web views are made in it
  HWND anchor = nullptr;  // the main window: app windows open over it, with its title and icon
  std::size_t depth = 0;  // app windows between the asking web view and the main window
  bool devtools = false;
};

// Answers the new-window requests of `webview` as the framework decides (new_window_policy.h).
// Nothing opens in a window of the engine's own: an address for the system's handler has been
// handed to it, and an app window is a top-level window of the program's with a controller in
// the same environment (the same profile: cookies, storage), whose web view is handed to the
// engine before the request completes (a deferral), so the page keeps its opener. An app window
// loads no start page and has no page scripts; its calls to the host are refused as the hosted
// app's are. It closes from its close button or when its page closes itself; it never ends the
// program.
HRESULT listen_for_new_windows(wv2::ICoreWebView2& webview, NewWindowContext context,
                               wv2::EventRegistrationToken* token = nullptr);

}  // namespace nib::win32
