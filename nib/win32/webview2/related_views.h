#pragma once

#include <windows.h>

#include <string>

#include "nib/shell/platform_host.h"
#include "nib/win32/webview2/webview2_declarations.h"

namespace nib::win32 {

// Answers the new-window requests of the web view of window `window_label` as the framework
// decides (new_window_policy.h), with what the engine tells of each (new_window_facts.h) and the
// window features. Nothing opens in a window of the
// engine's own: an address for the system's handler has been handed to it, and an app window is
// made by the framework (Platform::create_window with WindowSetup::related); its web view, made
// in this one's environment (the same profile), is handed to the engine before the request
// completes (a deferral), so the page keeps its opener.
HRESULT listen_for_new_windows(wv2::ICoreWebView2& webview, PlatformHost& host,
                               std::string window_label, wv2::EventRegistrationToken* token);

}  // namespace nib::win32
