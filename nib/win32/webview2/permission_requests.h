#pragma once

#include <windows.h>

#include <filesystem>
#include <memory>

#include "nib/win32/webview2/navigation_events.h"
#include "nib/win32/webview2/webview2_declarations.h"

namespace nib::win32 {

// Answers the pages' requests for the camera, the microphone, the location and notifications as
// on Linux, with the shared prompt texts and answers file (the engine's own prompt never shows
// for them, and it shows none at all for notifications): from the remembered answers, or by a
// prompt over `window` naming the page's origin, whose Allow or Deny is remembered per origin
// and kind in the text file `answers_file` (the format of nib/browsing/permission_store.h).
// Closing the prompt denies once without remembering. Every other kind of request is left to
// the engine's own prompts. While a prompt shows, `page` counts it among the page's prompts.
// Without `notifications_shown` (the engine hands the program no notifications to show),
// notifications are denied without asking.
HRESULT listen_for_permission_requests(wv2::ICoreWebView2& webview, HWND window,
                                       std::filesystem::path answers_file,
                                       std::weak_ptr<NavigationEvents> page,
                                       bool notifications_shown);

}  // namespace nib::win32
