#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string_view>

#include "nib/browsing/page_recovery.h"

namespace nib::win32 {

// Asks in a task dialog over `owner` whether to wait for the hanging page or reload it, until
// the user answers or `still_asking` turns false (the page responds again: the dialog closes by
// itself and nothing is returned). Closing the dialog waits.
std::optional<UnresponsiveAnswer> ask_whether_to_wait(HWND owner, std::string_view product_name,
                                                      const std::function<bool()>& still_asking);

}  // namespace nib::win32
