#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace nib::win32 {

// Page notifications shown by the system as notification-area balloons, each from an icon of
// its own (the app's icon, named after the product) so that several can be on show and each
// click is told apart. The icon goes once its balloon is clicked, times out or is withdrawn.
// Windows 10 and later show each balloon as a toast of the app's AppUserModelID.
class NotificationBalloons {
 public:
  struct Events {
    std::function<void(std::uint32_t id)> clicked;
    std::function<void(std::uint32_t id)> closed;  // timed out or closed by the user
  };

  // The callback message and window class of the balloons' window: what the shell sends it.
  static constexpr UINT kCallbackMessage = WM_APP + 40;
  static constexpr const wchar_t* kWindowClass = L"nib-notification-balloons";

  explicit NotificationBalloons(Events events);
  ~NotificationBalloons();
  NotificationBalloons(const NotificationBalloons&) = delete;
  NotificationBalloons& operator=(const NotificationBalloons&) = delete;

  // Shows one; its id, or 0 when the system refused it.
  std::uint32_t show(const std::wstring& product_name, const std::wstring& title,
                     const std::wstring& body, HICON icon);
  void withdraw(std::uint32_t id);
  // Takes every balloon's icon away, as the program ends: the shell would keep a dead
  // program's icons until the pointer passes over them.
  void withdraw_all();

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void remove_icon(std::uint32_t id);

  Events events_;
  HWND window_ = nullptr;
  std::set<std::uint32_t> shown_;
  std::uint32_t next_id_ = 1;
};

}  // namespace nib::win32
