#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "nib/shell/platform_host.h"
#include "nib/win32/webview2/webview2_declarations.h"

namespace nib::win32 {

// Cancels the frame navigations that nib::frame_may_load refuses (nib/shell/private_origin.h),
// and those to schemes no document is loaded from (nib::is_document_scheme).
HRESULT guard_frames(wv2::ICoreWebView2& webview);

// Answers whether the program itself asked for a navigation to `address` (and forgets it).
using OwnNavigation = std::function<bool(const std::string& address)>;

// Cancels every top-level navigation the framework does not let load (nib/shell/top_navigation.h):
// the private origin's guards, other schemes, and mail or phone links, which the framework hands
// to the system's handler.
HRESULT guard_top_navigations(wv2::ICoreWebView2& webview, PlatformHost& host,
                              OwnNavigation programs_own);

}  // namespace nib::win32
