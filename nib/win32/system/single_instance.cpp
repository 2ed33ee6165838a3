// One running copy per application and session. A named mutex in the session's namespace
// decides which start is the running copy; that copy keeps a hidden message-only window of a
// class named after the identifier, and a later start hands its argument over to it with
// WM_COPYDATA, lets it take the foreground, and ends. The system closes a dead process's mutex
// handle, so a copy that died never blocks a start.
//
// A later start waits for a running copy that is still starting (not yet reading its messages)
// instead of starting a second one, and ends only once the running copy confirms it has passed
// the argument on (an event named after the later start's process). Should the running copy end
// before that, the later start claims the application itself and opens its link.
#include "nib/shell/single_instance.h"

#include <windows.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "nib/desktop/hand_over.h"
#include "nib/desktop/instance_name.h"
#include "nib/win32/system/utf16.h"

namespace nib {
namespace {

constexpr ULONG_PTR kSecondStartTag = 0x6e696232;  // marks a WM_COPYDATA as a hand-over
constexpr UINT kDeliverMessage = WM_APP + 7;
// A running copy that is still starting answers once its event loop runs.
constexpr UINT kSendTimeoutMs = 120000;
constexpr DWORD kConfirmTimeoutMs = 120000;
// How long a later start looks for the hand-over window of a copy that holds the mutex.
constexpr auto kWindowPatience = std::chrono::seconds(10);
constexpr auto kRetryPause = std::chrono::milliseconds(20);

std::wstring class_name(std::string_view identifier) {
  return win32::to_utf16("nib-instance:" + instance_bus_name(identifier));
}

// The event by which the running copy confirms that it passed the argument of the later start
// `sender` on.
std::wstring confirmation_name(std::string_view identifier, std::uint32_t sender) {
  return win32::to_utf16(instance_object_name(identifier) + ".handed." + std::to_string(sender));
}

struct Waiting {
  SecondStart start;
  std::uint32_t sender = 0;
};

class WindowClaim final : public InstanceClaim {
 public:
  WindowClaim(HANDLE mutex, const std::wstring& name, std::string_view identifier)
      : mutex_(mutex), identifier_(identifier) {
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
      // Any process of the session can send this message: nothing of it is trusted unchecked.
      const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
      if (data == nullptr || data->dwData != kSecondStartTag ||
          (data->lpData == nullptr && data->cbData != 0)) {
        return FALSE;
      }
      auto hand_over = read_hand_over(
          data->cbData == 0
              ? std::string_view()
              : std::string_view(static_cast<const char*>(data->lpData), data->cbData));
      if (!hand_over) {
        return FALSE;
      }
      self->waiting_.push_back({{std::move(hand_over->argument), {}}, hand_over->sender});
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
    for (Waiting& waiting : std::exchange(waiting_, {})) {
      handler_(std::move(waiting.start));
      // The later start may end now: its argument is in this copy's hands.
      HANDLE confirmed = OpenEventW(EVENT_MODIFY_STATE, FALSE,
                                    confirmation_name(identifier_, waiting.sender).c_str());
      if (confirmed != nullptr) {
        SetEvent(confirmed);
        CloseHandle(confirmed);
      }
    }
  }

  HANDLE mutex_;
  std::string identifier_;
  HWND window_ = nullptr;
  std::function<void(SecondStart)> handler_;
  std::vector<Waiting> waiting_;
};

// What became of one attempt to hand over.
enum class Handing { done, no_window, copy_ended };

Handing hand_over(const std::wstring& name, std::string_view identifier,
                  std::string_view argument) {
  HWND running = FindWindowExW(HWND_MESSAGE, nullptr, name.c_str(), nullptr);
  if (running == nullptr) {
    return Handing::no_window;
  }
  DWORD process_id = 0;
  GetWindowThreadProcessId(running, &process_id);
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, process_id);
  if (process == nullptr) {
    return Handing::copy_ended;
  }
  const std::uint32_t sender = GetCurrentProcessId();
  HANDLE confirmed =
      CreateEventW(nullptr, TRUE, FALSE, confirmation_name(identifier, sender).c_str());
  // This start came from the user; the running copy may take the foreground in its place.
  AllowSetForegroundWindow(process_id);
  const std::string text = hand_over_message({sender, std::string(argument)});
  COPYDATASTRUCT data{kSecondStartTag, static_cast<DWORD>(text.size()),
                      const_cast<char*>(text.data())};
  DWORD_PTR answer = 0;
  // No giving up on a copy that is busy starting: the call returns early only when it ends.
  const bool taken = SendMessageTimeoutW(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                                         SMTO_NORMAL, kSendTimeoutMs, &answer) != 0 &&
                     answer == TRUE;
  Handing outcome = Handing::copy_ended;
  if (taken && confirmed != nullptr) {
    HANDLE either[] = {confirmed, process};
    const DWORD woke = WaitForMultipleObjects(2, either, FALSE, kConfirmTimeoutMs);
    // A copy that lives on but has not confirmed yet keeps the argument it took.
    outcome = woke == WAIT_OBJECT_0 + 1 ? Handing::copy_ended : Handing::done;
  } else if (taken) {
    outcome = Handing::done;
  } else if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
    outcome = Handing::no_window;  // it refused or timed out while alive: try again
  }
  if (confirmed != nullptr) {
    CloseHandle(confirmed);
  }
  CloseHandle(process);
  return outcome;
}

}  // namespace

InstanceOutcome claim_instance(std::string_view identifier, std::string_view argument) {
  const std::wstring mutex_name = win32::to_utf16(instance_object_name(identifier));
  const std::wstring name = class_name(identifier);
  auto deadline = std::chrono::steady_clock::now() + kWindowPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, mutex_name.c_str());
    if (mutex == nullptr) {
      return ClaimUnavailable{"could not create the mutex " + instance_object_name(identifier)};
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
      auto claim = std::make_unique<WindowClaim>(mutex, name, identifier);
      if (!claim->listening()) {
        return ClaimUnavailable{"could not create the hand-over window"};
      }
      return InstanceOutcome(std::move(claim));
    }
    CloseHandle(mutex);
    // The running copy may not have made its window yet, or may just have ended (then the
    // next round claims the application for this start).
    switch (hand_over(name, identifier, argument)) {
      case Handing::done:
        return HandedOver{};
      case Handing::copy_ended:
        deadline = std::chrono::steady_clock::now() + kWindowPatience;
        break;
      case Handing::no_window:
        break;
    }
    std::this_thread::sleep_for(kRetryPause);
  }
  return ClaimUnavailable{"the running copy does not answer"};
}

}  // namespace nib
