#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>

#include "nib/gtk/system/gobject_ref.h"
#include "nib/gtk/webkit/webkit_webview.h"
#include "nib/gtk/window/gtk_menu.h"
#include "nib/shell/platform.h"
#include "nib/shell/platform_window.h"

namespace nib::gtk {

// A GTK top-level window holding one web view, made from a window definition: title, content
// size in logical pixels, frame, placement, focus, taskbar entry, icon, and a background painted
// in the page colour of the user's colour scheme from the first frame.
class GtkPlatformWindow final : public PlatformWindow {
 public:
  GtkPlatformWindow(const WindowSetup& setup, std::unique_ptr<WebkitWebview> webview,
                    PlatformHost& host);
  ~GtkPlatformWindow() override;
  GtkPlatformWindow(const GtkPlatformWindow&) = delete;
  GtkPlatformWindow& operator=(const GtkPlatformWindow&) = delete;

  PlatformWebview& webview() override { return *webview_; }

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
  void present(std::string_view startup_id) override;
  void request_close() override;
  void hide() override;
  void end_session() override;
  void close_now() override;
  std::optional<std::string> set_menu(const MenuNode* menu) override;
  std::optional<std::string> popup_menu(const MenuNode& menu,
                                        std::optional<MenuPosition> position) override;

 private:
  // gtk_window_events.cpp: moves, resizes, focus, close requests and scale changes go to the
  // host as window events.
  void connect_window_events(bool take_file_drops);
  static gboolean on_configure(GtkWidget* widget, GdkEventConfigure* event, gpointer self);
  static gboolean on_focus_in(GtkWidget* widget, GdkEventFocus* event, gpointer self);
  static gboolean on_focus_out(GtkWidget* widget, GdkEventFocus* event, gpointer self);
  static gboolean on_delete(GtkWidget* widget, GdkEvent* event, gpointer self);
  static void on_scale_factor(GObject* widget, GParamSpec* property, gpointer self);
  // gtk_window_menus.cpp
  void clear_menu_bar();

  static void on_destroy(GtkWidget* widget, gpointer self);
  // gtk_window_placement.cpp: an app window shows once its page is ready, where the framework
  // places it from the page's features; its title follows its page's.
  void open_as_app_window(const RelatedWindow& related);
  static void on_ready_to_show(WebKitWebView* view, gpointer self);
  static void on_page_title(GObject* view, GParamSpec* property, gpointer self);
  void move_and_size(const DesktopRect& device_frame);
  static void on_theme_changed(GObject* settings, GParamSpec* property, gpointer self);
  void apply_background();
  void apply_placement(const WindowPlacement& placement);
  GdkWindowState window_state() const;
  int scale() const;

  GtkWindow* window_;
  GObjectRef<GtkCssProvider> background_css_;
  std::unique_ptr<WebkitWebview> webview_;
  PlatformHost& host_;
  std::string label_;
  std::optional<Color> background_color_;
  PageBackground page_background_;
  std::optional<Theme> forced_theme_;
  bool maximizable_;
  bool minimizable_;
  bool always_on_top_;
  bool destroyed_ = false;
  // For an app window: where the framework places it, and where it stood before its page had
  // said anything (logical pixels), which the engine starts the page's features from.
  std::function<DesktopRect(const RequestedFrame&)> place_;
  DesktopRect first_frame_;
  std::optional<PhysicalSize> last_size_;
  std::optional<PhysicalPosition> last_position_;
  std::unique_ptr<MenuTarget> menu_target_;
  GtkWidget* layout_ = nullptr;  // the box of menu bar and web view, once there is a bar
  GtkWidget* menu_bar_ = nullptr;
  GObjectRef<GtkAccelGroup> accelerators_;
  GtkWidget* popup_ = nullptr;  // the last popup menu; reset when GTK finalizes it
};

}  // namespace nib::gtk
