#pragma once

#include <windows.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "nib/shell/platform.h"
#include "nib/win32/runtime/webview2_runtime.h"
#include "nib/win32/window/hosted_webview.h"

namespace nib::win32 {

// A WebView2 web view filling a window's client area. Creating one starts the engine's
// asynchronous set-up: the environment (data folder, browser arguments, language), then the
// controller in the window, its settings, the request filters of the private origin and the
// command channel, the page scripts, and finally the navigation to the start address. A failure
// on the way is reported to the host, which ends start-up.
class Webview2Webview final : public HostedWebview {
 public:
  struct Start {
    const Webview2Runtime* runtime = nullptr;
    std::filesystem::path user_data_folder;
    const WindowSetup* setup = nullptr;
    HWND window = nullptr;
    Color background;
    PlatformHost* host = nullptr;
    std::function<void()> first_page_committed;
    // An element of the page entered (true) or left (false) fullscreen.
    std::function<void(bool)> fullscreen_requested;
    // The page agreed to close (or cannot answer): close the window for good.
    std::function<void()> close_window;
    // A main-frame navigation ended; the address of the document shown.
    std::function<void(const std::string&)> page_loaded;
  };

  static std::unique_ptr<Webview2Webview> start(Start start);
  ~Webview2Webview() override;
  Webview2Webview(const Webview2Webview&) = delete;
  Webview2Webview& operator=(const Webview2Webview&) = delete;

  std::optional<std::string> evaluate_script(std::string script) override;
  PhysicalPosition position() const override;
  PhysicalSize size() const override;

  void fit_to_window() override;
  void window_moved() override;
  bool take_focus() override;
  void show_background(Color color) override;
  void run_editing_command(std::string_view command) override;
  bool request_close() override;
  bool end_session() override;

  struct State;

 private:
  explicit Webview2Webview(std::shared_ptr<State> state);
  std::shared_ptr<State> state_;
};

}  // namespace nib::win32
