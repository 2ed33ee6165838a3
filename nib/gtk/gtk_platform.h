#pragma once

#include <memory>

#include "nib/gtk/system/gtk_displays.h"
#include "nib/gtk/system/gtk_event_loop.h"
#include "nib/gtk/system/status_notifier_item.h"
#include "nib/gtk/webkit/webkit_environment.h"
#include "nib/shell/platform.h"

namespace nib::gtk {

// The Linux backend: GTK 3 windows holding WebKitGTK 4.1 web views.
class GtkPlatform final : public Platform {
 public:
  void run_event_loop(PlatformHost& host, std::function<void()> on_ready) override;
  void quit_event_loop() override;
  WindowCreation create_window(const WindowSetup& setup,
                               std::function<void()> first_page_committed) override;

  const Displays& displays() const override { return displays_; }
  void run_after(std::chrono::milliseconds delay, std::function<void()> then) override;
  std::optional<std::filesystem::path> data_folder(std::string_view identifier) const override;
  bool warms_connections() const override { return true; }
  bool show_tray(const TraySetup& setup, const TrayEvents& events) override;
  void update_tray_menu(const std::vector<TrayItem>& menu) override;
  std::optional<std::filesystem::path> autostart_entry(std::string_view identifier) const override;
  std::optional<std::filesystem::path> program_path() const override;

 private:
  GtkEventLoop loop_;
  GtkDisplays displays_;
  PlatformHost* host_ = nullptr;
  // Made with the first window: its data folder failing is that window's failure.
  std::unique_ptr<WebkitEnvironment> environment_;
  std::unique_ptr<StatusNotifierItem> tray_;  // the tray icon of an app in the background
};

}  // namespace nib::gtk
