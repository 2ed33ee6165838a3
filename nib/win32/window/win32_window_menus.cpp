// The menu bar and popup menus of a Win32Window, and what its predefined items do to it.
#include <cmath>
#include <memory>

#include "nib/win32/menus/window_menus.h"
#include "nib/win32/system/dpi.h"
#include "nib/win32/window/win32_window.h"

namespace nib::win32 {

WindowMenus& Win32Window::menus() {
  if (!menus_) {
    WindowMenus::Actions actions;
    actions.edit = [this](std::string_view command) { webview_->run_editing_command(command); };
    actions.toggle_fullscreen = [this] { set_fullscreen(!fullscreen_); };
    actions.quit = [this] { host_.quit_requested(); };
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
    GetCursorPos(&at);
  }
  menus().popup(menu, at);
  return std::nullopt;
}

}  // namespace nib::win32
