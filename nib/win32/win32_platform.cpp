#include "nib/win32/win32_platform.h"

#include <windows.h>
// ole2.h needs windows.h first.
#include <ole2.h>

#include <utility>

#include "nib/shell/fatal.h"
#include "nib/shell/system_launcher.h"
#include "nib/shell/texts.h"
#include "nib/win32/menus/menu_accelerators.h"
#include "nib/win32/runtime/missing_runtime_dialog.h"
#include "nib/win32/runtime/user_data_folder.h"
#include "nib/win32/system/app_user_model_id.h"
#include "nib/win32/system/dpi.h"
#include "nib/win32/system/system_error.h"
#include "nib/win32/system/user_language.h"
#include "nib/win32/update/app_updates.h"
#include "nib/win32/update/update_bar.h"
#include "nib/win32/webview2/page_notifications.h"
#include "nib/win32/webview2/webview2_webview.h"
#include "nib/win32/window/fatal_error_dialog.h"
#include "nib/win32/window/win32_window.h"

namespace nib {

std::variant<std::unique_ptr<Platform>, std::string> make_platform(const IdentityConfig& identity) {
  win32::declare_per_monitor_dpi_awareness();
  win32::declare_app_user_model_id(identity.identifier);
  win32::show_user_language();
  // The engine's objects live in a single-threaded apartment on the event-loop thread, where
  // OLE also delivers the files dragged onto the windows.
  if (const HRESULT com = OleInitialize(nullptr); FAILED(com)) {
    return "could not initialise COM and OLE: " + win32::hresult_text(com);
  }
  return std::unique_ptr<Platform>(
      std::make_unique<win32::Win32Platform>(win32::Webview2Runtime::find()));
}

}  // namespace nib

namespace nib::win32 {
namespace {

// Posted to the thread before its loop starts, so that it is the loop's first event.
constexpr UINT kReadyMessage = WM_APP + 1;

}  // namespace

Win32Platform::Win32Platform(Webview2Runtime runtime) : runtime_(std::move(runtime)) {}

void Win32Platform::run_event_loop(PlatformHost& host, std::function<void()> on_ready) {
  host_ = &host;
  PostThreadMessageW(GetCurrentThreadId(), kReadyMessage, 0, 0);
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.hwnd == nullptr && message.message == kReadyMessage) {
      if (on_ready) {
        std::exchange(on_ready, nullptr)();
      }
      continue;
    }
    if (translate_menu_accelerator(message)) {
      continue;
    }
    if (update_bar_keys(message)) {
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  withdraw_page_notifications();
  tray_.reset();
  host_ = nullptr;
}

// WM_QUIT goes to the calling thread's queue, so this must be called on the event-loop thread.
void Win32Platform::quit_event_loop() {
  PostQuitMessage(0);
}

WindowCreation Win32Platform::create_window(const WindowSetup& setup,
                                            std::function<void()> first_page_committed) {
  if (!runtime_.available()) {
    show_missing_runtime_dialog(platform_system_launcher());
    return std::string(texts::kWebview2RuntimeMissing);
  }
  auto folder = prepare_user_data_folder(setup.identifier);
  if (auto* error = std::get_if<std::string>(&folder)) {
    return std::move(*error);
  }
  // An app window's web view is made in its opener's environment (the same profile).
  ComPtr<wv2::ICoreWebView2Environment> opener_environment;
  if (setup.related) {
    // Every window here is this backend's, around a web view of its own.
    auto* opener = dynamic_cast<Webview2Webview*>(&setup.related->opener->webview());
    if (opener != nullptr) {
      opener_environment = opener->environment();
    }
    if (!opener_environment) {
      return std::string("the opener has no web view yet");
    }
  }
  auto created = Win32Window::create(setup, *host_);
  if (auto* error = std::get_if<std::string>(&created)) {
    return std::move(*error);
  }
  auto window = std::move(std::get<std::unique_ptr<Win32Window>>(created));
  // The user has seen a window now: a fatal error from here on is told in a dialog as well.
  show_fatal_errors_with([product = setup.product_name](std::string_view message) {
    show_fatal_error_dialog(product, message);
  });
  Win32Window* shown = window.get();  // holds the web view, so outlives its events
  PlatformHost* host = host_;
  const std::string label = setup.definition->label;
  std::function<void(const RequestedFrame&)> place;
  if (setup.related) {
    place = [shown, where = setup.related->place](const RequestedFrame& features) {
      shown->place_app_window(where(features));
    };
  }
  auto webview = Webview2Webview::start({
      .runtime = &runtime_,
      // The program's own folder unless the engine loader's documented inputs move it.
      .user_data_folder = runtime_.engine_data_folder(std::get<std::filesystem::path>(folder)),
      .setup = &setup,
      .window = window->handle(),
      .background = window->background(),
      .host = host_,
      .first_page_committed = std::move(first_page_committed),
      .fullscreen_requested = [shown](bool fullscreen) { shown->set_fullscreen(fullscreen); },
      .close_window =
          [shown, host, label] {
            if (host->page_agreed_to_close(label)) {
              shown->close_soon();
            }
          },
      .page_loaded = setup.related ? std::function<void(const std::string&)>() : update_page_loaded,
      .page_stayed = [host, label] { host->page_kept_window(label); },
      .run_after = run_on_loop_after,
      .related_environment = std::move(opener_environment),
      .place = std::move(place),
      .show = [shown] { shown->show_app_window(); },
  });
  window->attach_webview(std::move(webview));
  if (setup.updates != nullptr) {
    watch_for_updates(window->handle(), *setup.updates, setup.product_name, setup.identifier,
                      std::get<std::filesystem::path>(folder));
  }
  return std::unique_ptr<PlatformWindow>(std::move(window));
}

}  // namespace nib::win32
