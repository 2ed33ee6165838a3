#pragma once

#include <windows.h>

#include <string>

#include "nib/win32/webview2/webview2_declarations.h"

namespace nib::win32 {

// Takes over the notifications the pages of `webview` make (ICoreWebView2_24's
// NotificationReceived, marked handled so that the engine shows none of its own): each is shown
// by the system as a balloon with the app's icon under the product's name (and, through the
// process's AppUserModelID, as the app's), and the page is told it showed. A click on it brings
// `window` forward, restored from minimised, and fires the page's `click`; its timing out or the
// user closing it fires `close`; the page's `notification.close()` withdraws it. The decisions
// of which notification a system event is for are the core's (nib/desktop/desktop_notifications.h).
// Returns whether the engine hands its notifications over: false for a runtime without
// ICoreWebView2_24, which then shows the pages none.
bool listen_for_notifications(wv2::ICoreWebView2& webview, HWND window,
                              const std::string& product_name);

// Takes the notifications still on show off the screen, as the program ends.
void withdraw_page_notifications();

}  // namespace nib::win32
