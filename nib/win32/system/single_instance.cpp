// One running copy per application and session. A named mutex in the session's namespace
// decides which start is the running copy; that copy keeps a hidden message-only window of a
// class named after the identifier, and a later start hands its argument over to it with
// WM_COPYDATA, lets it take the foreground, and ends. The system closes a dead process's mutex
// handle, so a copy that died never blocks a start.
#include "nib/shell/single_instance.h"

#include <windows.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "nib/desktop/instance_name.h"
#include "nib/win32/system/utf16.h"

namespace nib {
namespace {

constexpr ULONG_PTR kSecondStartTag = 0x6e696231;  // marks a WM_COPYDATA as a hand-over
constexpr UINT kDeliverMessage = WM_APP + 7;
constexpr std::size_t kMaxHandOver = 16384;
constexpr UINT kSendTimeoutMs = 10000;
constexpr auto kHandOverPatience = std::chrono::seconds(10);
constexpr auto kRetryPause = std::chrono::milliseconds(20);

std::wstring class_name(std::string_view identifier) {
  return win32::to_utf16("nib-instance:" + instance_bus_name(identifier));
}

class WindowClaim final : public InstanceClaim {
 public:
  WindowClaim(HANDLE mutex, const std::wstring& name) : mutex_(mutex) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = &WindowClaim::procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = name.c_str();
    RegisterClassExW(&window_class);
    window_ = CreateWindowExW(0, name.c_str(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    if (window_ != nullptr) {
      SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
  }
  ~WindowClaim() override {
    if (window_ != nullptr) {
      SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
      DestroyWindow(window_);
    }
    CloseHandle(mutex_);
  }
  WindowClaim(const WindowClaim&) = delete;
  WindowClaim& operator=(const WindowClaim&) = delete;

  bool listening() const { return window_ != nullptr; }

  void on_second_start(std::function<void(SecondStart)> handler) override {
    handler_ = std::move(handler);
    deliver();
  }

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<WindowClaim*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) {
      return DefWindowProcW(window, message, wparam, lparam);
    }
    if (message == WM_COPYDATA) {
      const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
      if (data->dwData != kSecondStartTag || data->cbData > kMaxHandOver) {
        return FALSE;
      }
      self->waiting_.push_back(
          {std::string(static_cast<const char*>(data->lpData), data->cbData), {}});
      // Delivered from the loop: the later start, waiting in SendMessage, is answered first.
      PostMessageW(window, kDeliverMessage, 0, 0);
      return TRUE;
    }
    if (message == kDeliverMessage) {
      self->deliver();
      return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
  }

  void deliver() {
    if (!handler_) {
      return;
    }
    for (SecondStart& start : std::exchange(waiting_, {})) {
      handler_(std::move(start));
    }
  }

  HANDLE mutex_;
  HWND window_ = nullptr;
  std::function<void(SecondStart)> handler_;
  std::vector<SecondStart> waiting_;
};

bool hand_over(const std::wstring& name, std::string_view argument) {
  HWND running = FindWindowExW(HWND_MESSAGE, nullptr, name.c_str(), nullptr);
  if (running == nullptr) {
    return false;
  }
  // This start came from the user; the running copy may take the foreground in its place.
  DWORD process = 0;
  GetWindowThreadProcessId(running, &process);
  AllowSetForegroundWindow(process);
  const std::string text(argument.substr(0, kMaxHandOver));
  COPYDATASTRUCT data{kSecondStartTag, static_cast<DWORD>(text.size()),
                      const_cast<char*>(text.data())};
  DWORD_PTR answer = 0;
  return SendMessageTimeoutW(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                             SMTO_ABORTIFHUNG, kSendTimeoutMs, &answer) != 0 &&
         answer == TRUE;
}

}  // namespace

InstanceOutcome claim_instance(std::string_view identifier, std::string_view argument) {
  const std::wstring mutex_name = win32::to_utf16(instance_object_name(identifier));
  const std::wstring name = class_name(identifier);
  const auto deadline = std::chrono::steady_clock::now() + kHandOverPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, mutex_name.c_str());
    if (mutex == nullptr) {
      return ClaimUnavailable{"could not create the mutex " + instance_object_name(identifier)};
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
      auto claim = std::make_unique<WindowClaim>(mutex, name);
      if (!claim->listening()) {
        return ClaimUnavailable{"could not create the hand-over window"};
      }
      return InstanceOutcome(std::move(claim));
    }
    CloseHandle(mutex);
    // The running copy may not have made its window yet, or may just have ended.
    if (hand_over(name, argument)) {
      return HandedOver{};
    }
    std::this_thread::sleep_for(kRetryPause);
  }
  return ClaimUnavailable{"the running copy does not answer"};
}

}  // namespace nib
