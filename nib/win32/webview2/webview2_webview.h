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
#include "nib/win32/webview2/com_ptr.h"
#include "nib/win32/webview2/page_close.h"
#include "nib/win32/webview2/webview2_declarations.h"
#include "nib/win32/window/hosted_webview.h"

namespace nib::win32 {

// A WebView2 web view filling a window's client area. Creating one starts the engine's
// asynchronous set-up: the environment (data folder, browser arguments, language), then the
// controller in the window, its settings, the request filters of the private origin and the
// command channel, the page scripts, and finally the navigation to the start address. A failure
// on the way is reported to the host, which ends start-up.
//
// An app window's web view has the same set-up, in one routine: settings and browser keys, the
// request filters (its calls refused: it has no channel), certificate errors refused and the
// program's error page, the program's permission prompts and file, crash and hang recovery, the
// page's close, focus, moves and drops. It differs only in being made in its opener's
// environment, loading nothing itself (it is the new window of the page's request, handed to
// the engine once made), and in its window's title following the page's.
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
    // The page keeps its window after a close was asked for.
    std::function<void()> page_stayed;
    PageClose::RunAfter run_after;
    // For an app window: its opener's environment, and where the window goes (from the page's
    // window features) and its showing once its web view went to the page's request.
    ComPtr<wv2::ICoreWebView2Environment> related_environment;
    std::function<void(const RequestedFrame&)> place;
    std::function<void()> show;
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

  // The environment the web view was made in (nothing before the engine has made it).
  ComPtr<wv2::ICoreWebView2Environment> environment() const;
  // An app window's web view: the page's request it is the new window of. It is handed over as
  // soon as the engine has made it, and the window shows then.
  void answer_new_window_request(ComPtr<wv2::ICoreWebView2NewWindowRequestedEventArgs> args,
                                 ComPtr<wv2::ICoreWebView2Deferral> deferral,
                                 const RequestedFrame& features);

  struct State;

 private:
  explicit Webview2Webview(std::shared_ptr<State> state);
  std::shared_ptr<State> state_;
};

}  // namespace nib::win32
