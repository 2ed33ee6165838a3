#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "nib/core/window_definition.h"
#include "nib/shell/geometry.h"
#include "nib/shell/menu_node.h"

namespace nib {

// A web view as a platform backend shows it. Methods run on the event-loop thread.
class PlatformWebview {
 public:
  virtual ~PlatformWebview() = default;

  // Starts running `script` in the page the web view holds now, without waiting for the page to
  // load or for the script to finish. Returns an error text when the script cannot be sent.
  virtual std::optional<std::string> evaluate_script(std::string script) = 0;

  // Position inside its window and size, in device pixels.
  virtual PhysicalPosition position() const = 0;
  virtual PhysicalSize size() const = 0;
};

// A native window holding one web view, as a platform backend shows it. Queries answer what the
// system reports now; settings the system cannot report come from the window's definition.
class PlatformWindow {
 public:
  virtual ~PlatformWindow() = default;

  virtual PlatformWebview& webview() = 0;

  virtual std::string title() const = 0;
  virtual PhysicalPosition inner_position() const = 0;
  virtual PhysicalPosition outer_position() const = 0;
  virtual PhysicalSize inner_size() const = 0;
  virtual PhysicalSize outer_size() const = 0;
  virtual double scale_factor() const = 0;
  virtual Theme theme() const = 0;
  virtual std::optional<Monitor> current_monitor() const = 0;

  virtual bool is_focused() const = 0;
  virtual bool is_maximized() const = 0;
  virtual bool is_minimized() const = 0;
  virtual bool is_fullscreen() const = 0;
  virtual bool is_visible() const = 0;
  virtual bool is_decorated() const = 0;
  virtual bool is_resizable() const = 0;
  virtual bool is_maximizable() const = 0;
  virtual bool is_minimizable() const = 0;
  virtual bool is_closable() const = 0;
  virtual bool is_always_on_top() const = 0;
  virtual bool is_enabled() const = 0;

  // Maximizes the window, or restores it from being maximized.
  virtual void set_maximized(bool maximized) = 0;

  // Closes the window as its close button does: the page's unload handlers run first and may
  // keep it open; the backend then reports the page's answer (PlatformHost::page_agreed_to_close,
  // page_kept_window).
  virtual void request_close() {}
  // Closes the window now, without asking its page again (every page agreed, or the window's
  // opener chain lost its configured window). The backend reports window_destroyed().
  virtual void close_now() {}

  // Closes the window at once without asking its page: the session is ending. The window reports
  // CloseRequested and is destroyed as for any close.
  virtual void end_session() {}

  // Un-minimizes, raises and focuses the window: another start of the application handed over
  // to this one. `startup_id` is that start's start-up notification id, or empty.
  virtual void present(std::string_view startup_id) { (void)startup_id; }

  // Hides the window; its page keeps running. present() shows it again.
  virtual void hide() {}

  // Shows `menu` (kind menu) as the window's menu bar, replacing the one shown, or removes the
  // bar for nullptr; called again whenever the menu changed. The backend builds its widgets
  // from the tree at once and keeps no reference to it; activations go to
  // PlatformHost::menu_item_activated by rid. Answers an error text when it cannot.
  virtual std::optional<std::string> set_menu(const MenuNode* menu) {
    (void)menu;
    return std::string(kMenusNotAvailable);
  }
  // Opens `menu` as a context menu over the web view, at `position` or at the pointer.
  virtual std::optional<std::string> popup_menu(const MenuNode& menu,
                                                std::optional<MenuPosition> position) {
    (void)menu;
    (void)position;
    return std::string(kMenusNotAvailable);
  }

  static constexpr std::string_view kMenusNotAvailable = "menus are not available on this platform";
};

}  // namespace nib
