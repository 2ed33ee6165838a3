#pragma once

#include <windows.h>

#include <string_view>

#include "nib/win32/webview2/webview2_declarations.h"

namespace nib::win32 {

// Whether a frame may load `address` while the window's top document is at `top_address`: a
// document of the application-private origin (or the command channel) only under a top document
// of that origin. A remote page framing a private-origin document would otherwise have one of
// the application's own documents, whose calls the host admits, inside a page it controls.
bool frame_may_load(std::string_view address, std::string_view top_address);

// Cancels the frame navigations frame_may_load refuses.
HRESULT guard_frames(wv2::ICoreWebView2& webview);

}  // namespace nib::win32
