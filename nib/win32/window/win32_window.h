#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "nib/shell/platform.h"
#include "nib/shell/platform_window.h"
#include "nib/win32/window/hosted_webview.h"

namespace nib::win32 {

class WindowMenus;

// A top-level Win32 window made from a window definition: title, client area in logical pixels
// at the monitor's scale, frame and buttons, placement, taskbar entry, icon, and a background
// painted in the page colour of the user's colour scheme from the first frame. It holds one web
// view, attached once the engine has made it; until then it has none. What happens to it (size,
// position, focus, close, scale, theme, files dragged in) is reported to the host as window events.
class Win32Window final : public PlatformWindow {
 public:
  // Creates the window and shows it as the definition says. Returns the system's error text
  // when the window cannot be created.
  static std::variant<std::unique_ptr<Win32Window>, std::string> create(const WindowSetup& setup,
                                                                        PlatformHost& host);
  ~Win32Window() override;
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  HWND handle() const { return window_; }
  // The web view filling the client area.
  void attach_webview(std::unique_ptr<HostedWebview> webview);
  // Closes the window for good once the current message is done (the page agreed to close; its
  // engine may still be in its own event).
  void close_soon();
  // Fullscreen (no frame, covering the monitor) or back to where the window was before.
  void set_fullscreen(bool fullscreen);
  // An app window: where it goes (frame position and content size in device pixels), and its
  // showing, activated, once its web view is the page's.
  void place_app_window(const DesktopRect& frame);
  void show_app_window();

  PlatformWebview& webview() override;
  std::string title() const override;
  PhysicalPosition inner_position() const override;
  PhysicalPosition outer_position() const override;
  PhysicalSize inner_size() const override;
  PhysicalSize outer_size() const override;
  double scale_factor() const override;
  Theme theme() const override;
  std::optional<Monitor> current_monitor() const override;
  bool is_focused() const override;
  bool is_maximized() const override;
  bool is_minimized() const override;
  bool is_fullscreen() const override;
  bool is_visible() const override;
  bool is_decorated() const override;
  bool is_resizable() const override;
  bool is_maximizable() const override;
  bool is_minimizable() const override;
  bool is_closable() const override;
  bool is_always_on_top() const override;
  bool is_enabled() const override;
  void set_maximized(bool maximized) override;
  // In win32_window_menus.cpp.
  std::optional<std::string> set_menu(const MenuNode* menu) override;
  std::optional<std::string> popup_menu(const MenuNode& menu,
                                        std::optional<MenuPosition> position) override;
  void present(std::string_view startup_id) override;  // window_placement.cpp
  void hide() override;                                // window_placement.cpp
  void request_close() override;
  void end_session() override;
  // Closes the window for good once the current message is done (as close_soon()).
  void close_now() override;

  // The colour the client area is painted in now.
  Color background() const;

 private:
  Win32Window(const WindowSetup& setup, PlatformHost& host);
  static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam);
  void paint_background(HDC dc) const;
  void enter_fullscreen();
  void leave_fullscreen();
  void take_file_drops();
  void destroy_now();
  void report_resized(WPARAM kind);
  void report_moved();
  void report_activation(WPARAM state);
  void report_scale_factor();
  void follow_theme();
  void limit_size(MINMAXINFO& limits) const;
  // window_placement.cpp: the remembered placement, and its changes reported to the host.
  void apply_placement(const WindowPlacement& placement);
  void note_placement_message(UINT message);
  bool restored_maximized_ = false;
  DWORD style() const;
  WindowMenus& menus();

  HWND window_ = nullptr;
  HICON icon_ = nullptr;
  PlatformHost& host_;
  std::string label_;
  const WindowDefinition& definition_;
  PageBackground page_background_;
  std::unique_ptr<HostedWebview> webview_;
  bool fullscreen_ = false;
  WINDOWPLACEMENT placement_before_fullscreen_{};
  LONG_PTR style_before_fullscreen_ = 0;
  bool file_drops_registered_ = false;
  std::optional<PhysicalSize> last_size_;
  std::optional<PhysicalPosition> last_position_;
  Theme last_theme_ = Theme::light;
  bool destroyed_ = false;
  std::unique_ptr<WindowMenus> menus_;  // made when a page first asks for a menu
};

}  // namespace nib::win32
