#pragma once

#include <cstddef>

#include "nib/shell/new_window_policy.h"
#include "nib/win32/webview2/webview2_declarations.h"

namespace nib::win32 {

// What the engine tells of a page's request for a new window, in the framework's terms: the
// address, whether a click of the user's is behind it, the asking page's address, `depth` app
// windows below a configured window, and whether window.open's features gave a size or a
// position. The engine does not tell a link with a target from a script's window.open, nor
// whether the page asked for no opener: the trigger is `unknown`, and the framework decides it
// by the browser's pop-up rule (new_window_policy.h).
NewWindowRequest new_window_facts(wv2::ICoreWebView2* opener,
                                  wv2::ICoreWebView2NewWindowRequestedEventArgs& args,
                                  std::size_t depth);

}  // namespace nib::win32
