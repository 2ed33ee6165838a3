#pragma once

#include <windows.h>

namespace nib::win32 {

// Shows `window` in front, restored if minimised, with the keyboard focus: what the user expects
// of a second start or a click on one of its notifications.
inline void bring_forward(HWND window) {
  ShowWindow(window, IsIconic(window) != FALSE ? SW_RESTORE : SW_SHOW);
  BringWindowToTop(window);
  SetForegroundWindow(window);
  SetFocus(window);
}

}  // namespace nib::win32
