#pragma once

// What the Windows engine's reported numbers (its COREWEBVIEW2_... enum values) mean in the
// framework's terms. The engine's numbers stay in this backend; the core decides on its own
// kinds. No Windows header: the rules are compiled and tested natively too.

#include <optional>

#include "nib/browsing/load_failure.h"
#include "nib/browsing/page_recovery.h"

namespace nib::win32 {

// The failure kind of a main-frame navigation that the Windows engine ended with the web error
// status `status` (its COREWEBVIEW2_WEB_ERROR_STATUS value) after an HTTP answer `http_status`
// (0: none arrived). Nothing when the server answered (its own page shows), for a cancelled or
// aborted navigation (the engine reports a download and a handled new-window request as
// aborted) and for answers that ask for credentials (the engine asks the user itself).
std::optional<PageFailure> classify_webview2_failure(int status, int http_status = 0);

// The process end the Windows engine reports with its COREWEBVIEW2_PROCESS_FAILED_KIND `kind`
// and COREWEBVIEW2_PROCESS_FAILED_REASON `reason`. Kinds it may add later count as helper
// processes: the page is left as it is rather than reloaded and the user's work lost.
ProcessEnd webview2_process_end(int kind, int reason);

}  // namespace nib::win32
