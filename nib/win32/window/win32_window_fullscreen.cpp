// Fullscreen for a Win32Window: no frame, covering the monitor it is on; leaving puts the
// frame back and the window where it was (maximised too, if it was).
#include "nib/win32/window/win32_window.h"

namespace nib::win32 {

void Win32Window::set_fullscreen(bool fullscreen) {
  if (fullscreen == fullscreen_) {
    return;
  }
  if (fullscreen) {
    enter_fullscreen();
  } else {
    leave_fullscreen();
  }
}

void Win32Window::enter_fullscreen() {
  placement_before_fullscreen_.length = sizeof placement_before_fullscreen_;
  GetWindowPlacement(window_, &placement_before_fullscreen_);
  style_before_fullscreen_ = GetWindowLongPtrW(window_, GWL_STYLE);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &info);
  SetWindowLongPtrW(window_, GWL_STYLE,
                    static_cast<LONG_PTR>(style() & ~static_cast<DWORD>(WS_OVERLAPPEDWINDOW)) |
                        (style_before_fullscreen_ & WS_VISIBLE));
  fullscreen_ = true;
  SetWindowPos(window_, HWND_TOP, info.rcMonitor.left, info.rcMonitor.top,
               info.rcMonitor.right - info.rcMonitor.left,
               info.rcMonitor.bottom - info.rcMonitor.top, SWP_FRAMECHANGED | SWP_NOACTIVATE);
}

void Win32Window::leave_fullscreen() {
  fullscreen_ = false;
  SetWindowLongPtrW(window_, GWL_STYLE, style_before_fullscreen_);
  WINDOWPLACEMENT placement = placement_before_fullscreen_;
  if (placement.showCmd != SW_SHOWMAXIMIZED) {
    // Also when it went fullscreen before it was first shown.
    placement.showCmd = IsWindowVisible(window_) != FALSE ? SW_SHOWNORMAL : SW_HIDE;
  }
  SetWindowPlacement(window_, &placement);
  SetWindowPos(window_, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace nib::win32
