#pragma once

#include <windows.h>

#include <functional>

#include "nib/browsing/view_keys.h"
#include "nib/win32/webview2/webview2_declarations.h"

namespace nib::win32 {

// The shared key decision (nib/browsing/view_keys.h) for a virtual-key code with the modifiers
// held (`alt` also when the engine reports a system key).
ViewShortcut webview2_shortcut(UINT virtual_key, KeyModifiers modifiers, bool zoom_keys);

// Keys pressed while the page has focus, as on Linux: the program's own shortcuts act here and
// are kept from the engine and the page; the engine's other browser keys are switched off one by
// one (on runtimes that allow it; the settings switch them all off as well). `reload` reloads
// (true: past the cache).
HRESULT listen_for_keys(wv2::ICoreWebView2Controller& controller, bool zoom_keys,
                        std::function<void(bool bypass_cache)> reload);

}  // namespace nib::win32
