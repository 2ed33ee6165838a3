#pragma once

#include <windows.h>

#include <filesystem>
#include <memory>

#include "nib/win32/webview2/webview2_declarations.h"

namespace nib::win32 {

// Answers the pages' requests to show notifications, for which the engine shows no prompt of its
// own (and denies): from the remembered answers, or by a prompt over `window` naming the page's
// origin, whose Allow or Deny is remembered per origin in the text file `answers_file` (the
// format of nib/browsing/permission_store.h). Closing the prompt denies once without
// remembering. Allowed notifications are shown by the engine. Every other kind of request is
// left to the engine's own prompts.
HRESULT listen_for_permission_requests(wv2::ICoreWebView2& webview, HWND window,
                                       std::filesystem::path answers_file);

}  // namespace nib::win32
