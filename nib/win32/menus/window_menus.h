#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "nib/shell/menu_node.h"
#include "nib/shell/platform_host.h"
#include "nib/win32/menus/win32_menu.h"

namespace nib::win32 {

// The menu bar, its accelerators and the popup menus of one top-level window. Choosing a page's
// item reports it to the host by rid; a predefined item runs its action here. Both happen from
// the window's own message queue once the menu or key that chose them has finished, so the host
// may rebuild the menus in answer.
class WindowMenus {
 public:
  // What predefined items do to the window and its web view.
  struct Actions {
    std::function<void(std::string_view command)> edit;  // "copy", "selectAll", ...
    std::function<void()> toggle_fullscreen;
    std::function<void()> quit;  // closes every window
  };

  WindowMenus(HWND window, PlatformHost& host, std::string label, Actions actions);
  ~WindowMenus();
  WindowMenus(const WindowMenus&) = delete;
  WindowMenus& operator=(const WindowMenus&) = delete;

  // Shows `menu` as the bar (nullptr: no bar); the client area shrinks or grows by its height.
  void set_bar(const MenuNode* menu);
  // Opens `menu` at `screen` (device pixels) once the window's queue gets to it; a popup shown
  // now is closed first.
  void popup(const MenuNode& menu, POINT screen);
  // Answers true for a message the menus have dealt with in full.
  bool handle(UINT message, WPARAM wparam, LPARAM lparam);

 private:
  void choose(const MenuChoice& choice);
  void run_chosen();
  void run(const MenuChoice& choice);
  void show_popup();
  void forget_bar();

  HWND window_;
  PlatformHost& host_;
  std::string label_;
  Actions actions_;
  UINT show_popup_message_;
  UINT run_chosen_message_;
  std::unique_ptr<Win32Menu> bar_;
  HACCEL accelerators_ = nullptr;
  std::unique_ptr<Win32Menu> next_popup_;
  POINT next_popup_at_{};
  bool tracking_popup_ = false;
  std::deque<MenuChoice> chosen_;
};

}  // namespace nib::win32
