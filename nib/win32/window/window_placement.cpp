// Where a Win32Window comes back, what it reports when its placement changes, and bringing it
// forward for a later start.
#include <windows.h>

#include "nib/win32/system/dpi.h"
#include "nib/win32/window/bring_forward.h"
#include "nib/win32/window/win32_window.h"

namespace nib::win32 {

void Win32Window::apply_placement(const WindowPlacement& placement) {
  // Saved is the frame's position and the content's size: the frame is made around it.
  RECT frame{0, 0, static_cast<LONG>(placement.rect.width),
             static_cast<LONG>(placement.rect.height)};
  adjust_window_rect_for_dpi(frame, static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE)),
                             static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE)),
                             window_dpi(window_));
  WINDOWPLACEMENT placed{};
  placed.length = sizeof placed;
  placed.showCmd = SW_HIDE;
  placed.rcNormalPosition = {placement.rect.x, placement.rect.y,
                             placement.rect.x + (frame.right - frame.left),
                             placement.rect.y + (frame.bottom - frame.top)};
  // Normal positions are in workspace coordinates: shift by the work area's offset.
  HMONITOR monitor = MonitorFromRect(&placed.rcNormalPosition, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(monitor, &info) != FALSE) {
    OffsetRect(&placed.rcNormalPosition, info.rcMonitor.left - info.rcWork.left,
               info.rcMonitor.top - info.rcWork.top);
  }
  SetWindowPlacement(window_, &placed);
  restored_maximized_ = placement.maximized;
}

void Win32Window::note_placement_message(UINT message) {
  switch (message) {
    case WM_EXITSIZEMOVE:
    case WM_SIZE:
    case WM_MOVE:
      host_.window_placement_changed(label_, false);
      break;
    case WM_CLOSE:
      host_.window_placement_changed(label_, true);
      break;
    default:
      break;
  }
}

void Win32Window::present(std::string_view /*startup_id*/) {
  bring_forward(window_);
}

void Win32Window::hide() {
  ShowWindow(window_, SW_HIDE);
}

}  // namespace nib::win32
