#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "nib/shell/platform.h"

namespace nib::win32 {

// The notification-area icon of an app that runs in the background: the program's icon with the
// product's name as its tip, a click that shows the window and a context menu of the core's
// items. Its hidden top-level window hears the taskbar's restart (TaskbarCreated, which reaches
// no message-only window) and adds the icon again. Kept apart from the notification balloons'
// icons: a window and an icon id of its own.
class TrayIcon {
 public:
  // The callback message and window class of the icon's window: what the shell sends it.
  static constexpr UINT kCallbackMessage = WM_APP + 41;
  static constexpr UINT kIconId = 1;
  static constexpr const wchar_t* kWindowClass = L"nib-tray-icon";

  TrayIcon(const TraySetup& setup, TrayEvents events);
  ~TrayIcon();
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // Whether the shell took the icon.
  bool shown() const { return shown_; }
  void update_menu(std::vector<TrayItem> menu) { menu_ = std::move(menu); }

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  bool add();
  void remove();
  void show_menu(POINT at);

  std::wstring tip_;
  std::vector<TrayItem> menu_;
  TrayEvents events_;
  HWND window_ = nullptr;
  HICON icon_ = nullptr;
  UINT taskbar_created_ = 0;
  bool shown_ = false;
};

}  // namespace nib::win32
