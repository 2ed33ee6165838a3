// What happens to a Win32Window, reported to the host as window events, and the parts of the
// window that follow the system: files dragged in and the light or dark theme.
#include "nib/win32/window/win32_drop_target.h"
#include "nib/win32/window/win32_window.h"
#include "nib/win32/window/window_theme.h"

namespace nib::win32 {

void Win32Window::take_file_drops() {
  auto* target = new FileDropTarget(host_, label_, window_);
  file_drops_registered_ = SUCCEEDED(RegisterDragDrop(window_, target));
  target->Release();  // the registration holds it
}

void Win32Window::report_resized(WPARAM kind) {
  if (kind == SIZE_MINIMIZED) {
    return;  // the content keeps its size while the window is in the taskbar
  }
  const PhysicalSize size = inner_size();
  if (last_size_ != size) {
    last_size_ = size;
    host_.window_event(label_, window_events::Resized{size});
  }
}

void Win32Window::report_moved() {
  if (IsIconic(window_) != FALSE) {
    return;  // minimised windows are parked far off the screen
  }
  const PhysicalPosition position = inner_position();
  if (last_position_ != position) {
    last_position_ = position;
    host_.window_event(label_, window_events::Moved{position});
  }
}

void Win32Window::report_activation(WPARAM state) {
  const bool active = LOWORD(state) != WA_INACTIVE;
  host_.window_event(label_, active ? WindowEvent(window_events::Focused{})
                                    : WindowEvent(window_events::Blurred{}));
}

void Win32Window::report_scale_factor() {
  host_.window_event(label_, window_events::ScaleFactorChanged{scale_factor(), inner_size()});
}

// The user switched between light and dark apps (or changed another colour setting, which
// leaves the theme as it was).
void Win32Window::follow_theme() {
  InvalidateRect(window_, nullptr, TRUE);
  const Theme now = theme();
  if (now == last_theme_) {
    return;
  }
  last_theme_ = now;
  apply_title_bar_theme(window_, now);
  webview_->show_background(background());
  host_.window_event(label_, window_events::ThemeChanged{now});
}

}  // namespace nib::win32
