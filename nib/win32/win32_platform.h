#pragma once

#include <memory>

#include "nib/shell/platform.h"
#include "nib/win32/runtime/webview2_runtime.h"
#include "nib/win32/system/displays.h"
#include "nib/win32/window/tray_icon.h"

namespace nib::win32 {

// The Windows backend: Win32 windows holding Microsoft Edge WebView2 web views. The WebView2
// runtime is looked for once, when the platform is made; a window's web view is only created
// when one was found.
class Win32Platform final : public Platform {
 public:
  explicit Win32Platform(Webview2Runtime runtime);

  void run_event_loop(PlatformHost& host, std::function<void()> on_ready) override;
  void quit_event_loop() override;
  WindowCreation create_window(const WindowSetup& setup,
                               std::function<void()> first_page_committed) override;

  const Displays& displays() const override { return displays_; }
  // win32_platform_desktop.cpp
  void run_after(std::chrono::milliseconds delay, std::function<void()> then) override;
  std::optional<std::filesystem::path> data_folder(std::string_view identifier) const override;
  // win32_platform_tray.cpp
  bool show_tray(const TraySetup& setup, const TrayEvents& events) override;
  void update_tray_menu(const std::vector<TrayItem>& menu) override;
  std::optional<std::filesystem::path> program_path() const override;
  std::optional<bool> login_start_set(std::string_view identifier) const override;
  void set_login_start(std::string_view identifier, bool on, std::string_view command) override;

 private:
  Webview2Runtime runtime_;
  Win32Displays displays_;
  PlatformHost* host_ = nullptr;
  std::unique_ptr<TrayIcon> tray_;
};

// Runs `then` on the event-loop thread once `delay` has passed (a thread timer).
void run_on_loop_after(std::chrono::milliseconds delay, std::function<void()> then);

}  // namespace nib::win32
