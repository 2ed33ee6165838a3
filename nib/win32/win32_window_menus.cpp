// The menu bar and popup menus of a Win32Window, and what its predefined items do to it.
#include <cmath>
#include <memory>

#include "nib/win32/dpi.h"
#include "nib/win32/webview2/webview2_webview.h"
#include "nib/win32/win32_window.h"
#include "nib/win32/window_menus.h"

namespace nib::win32 {

// Builds the menus on first use, so a window that never asks for one has none. The actions capture
// this window, which is why the destructor resets menus_ before anything else goes.
WindowMenus& Win32Window::menus() {
  if (!menus_) {
    WindowMenus::Actions actions;
    actions.edit = [this](std::string_view command) {
      // Looked up when the command runs, not when the menu is made: a web view attached later is
      // found, and while the placeholder is in place the cast gives null and the command does
      // nothing.
      if (auto* engine = dynamic_cast<Webview2Webview*>(webview_.get())) {
        engine->run_editing_command(command);
      }
    };
    actions.toggle_fullscreen = [this] { toggle_fullscreen_from_menu(); };
    actions.quit = [] { close_every_window(); };
    menus_ = std::make_unique<WindowMenus>(window_, host_, label_, std::move(actions));
  }
  return *menus_;
}

std::optional<std::string> Win32Window::set_menu(const MenuNode* menu) {
  menus().set_bar(menu);
  return std::nullopt;
}

std::optional<std::string> Win32Window::popup_menu(const MenuNode& menu,
                                                   std::optional<MenuPosition> position) {
  POINT at{};
  if (position) {
    // Logical pixels from the web view's corner, which is the client area's.
    const double scale = window_dpi(window_) / static_cast<double>(USER_DEFAULT_SCREEN_DPI);
    const PhysicalPosition view = webview_->position();
    at.x = static_cast<LONG>(std::lround(position->x * scale)) + view.x;
    at.y = static_cast<LONG>(std::lround(position->y * scale)) + view.y;
    ClientToScreen(window_, &at);
  } else {
    // The cursor is already in screen coordinates, so nothing is scaled or converted.
    GetCursorPos(&at);
  }
  menus().popup(menu, at);
  return std::nullopt;
}

void Win32Window::toggle_fullscreen_from_menu() {
  if (!fullscreen_) {
    // Saved before enter_fullscreen() changes the window, as the way back needs the old frame.
    GetWindowRect(window_, &before_fullscreen_);
    enter_fullscreen();
    return;
  }
  // style() is rebuilt from the definition and lacks WS_VISIBLE; written without that bit, a shown
  // window would be marked hidden.
  SetWindowLongPtrW(window_, GWL_STYLE, static_cast<LONG_PTR>(style() | WS_VISIBLE));
  const RECT& frame = before_fullscreen_;
  if (frame.right > frame.left) {
    SetWindowPos(window_, nullptr, frame.left, frame.top, frame.right - frame.left,
                 frame.bottom - frame.top, SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    // With no saved frame the window keeps its place and size; the call only makes the system
    // apply the new style to the border.
    SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  fullscreen_ = false;
}

void Win32Window::close_every_window() {
  // Closing every window ends the loop the way closing the last one does.
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM) -> BOOL {
        // Other top-level windows of this thread are passed over: only those with this class's
        // window procedure are ours.
        if (GetWindowLongPtrW(window, GWLP_WNDPROC) ==
            reinterpret_cast<LONG_PTR>(&Win32Window::window_procedure)) {
          // Posted, not sent, so no window is destroyed during the enumeration; each then goes
          // through WM_CLOSE, where its page can still have its say.
          PostMessageW(window, WM_CLOSE, 0, 0);
        }
        return TRUE;
      },
      0);
}

}  // namespace nib::win32
