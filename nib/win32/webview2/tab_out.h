#pragma once

#include <windows.h>

#include "nib/win32/webview2/webview2_declarations.h"

namespace nib::win32 {

// Tab past the page's last element (Shift+Tab before its first) goes on to the update bar's
// buttons in `window` while the bar shows (the engine's MoveFocusRequested); otherwise the
// engine does what it does by default.
HRESULT listen_for_tab_out(wv2::ICoreWebView2Controller& controller, HWND window);

}  // namespace nib::win32
