#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "nib/browsing/view_keys.h"
#include "nib/win32/webview2/webview2_declarations.h"

namespace nib::win32 {

// The shared key decision (nib/browsing/view_keys.h) for a virtual-key code with the modifiers
// held (`alt` also when the engine reports a system key).
ViewShortcut webview2_shortcut(UINT virtual_key, KeyModifiers modifiers, bool zoom_keys);

// Keys pressed while the page has focus, as on Linux: Reload, Print and, where `zoom_keys`, the
// zoom keys reach the page first and act once a document script of the program reports that the
// page left them alone (keys_after_page.h); the engine's own browser keys are switched off one
// by one (on runtimes that allow it; the settings switch them all off as well). `reload` reloads
// (true: past the cache), `zoom` zooms one step (ViewShortcut::zoom_in, zoom_out, zoom_reset).
// Adds that script to `webview` and listens for its reports. The web view's one web message
// handler: a message of another shape goes to `other_message` (the message's event and its
// JSON).
using OtherWebMessage =
    std::function<void(wv2::ICoreWebView2WebMessageReceivedEventArgs&, const std::string&)>;
HRESULT listen_for_keys(wv2::ICoreWebView2Controller& controller, wv2::ICoreWebView2& webview,
                        bool zoom_keys, std::function<void(bool bypass_cache)> reload,
                        std::function<void(ViewShortcut)> zoom, OtherWebMessage other_message);

}  // namespace nib::win32
