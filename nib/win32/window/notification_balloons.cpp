/*
 * Shows notifications as balloons, each on a notification-area icon of its own, all tied to one
 * message-only window. Adding an icon yields an id, and the shell reports what becomes of its
 * balloon to the window's procedure, which removes the icon and then calls the matching event. The
 * set of shown ids is shared by every way of removal, so an icon is deleted once whichever comes
 * first. The events arrive through the message loop of the thread that made the object.
 */
#include "nib/win32/window/notification_balloons.h"

// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <algorithm>
#include <cwchar>
#include <utility>

namespace nib::win32 {
namespace {

// Copies `text` into a fixed field of the notification data, cut at a whole character.
template <std::size_t Size>
void put_text(wchar_t (&field)[Size], const std::wstring& text) {
  // One place is kept for the terminator. A text of 70 units in a field of 64 is cut to 63, or to
  // 62 when the 63rd is the first half of a surrogate pair.
  std::size_t length = std::min(text.size(), Size - 1);
  if (length > 0 && length < text.size() && IS_HIGH_SURROGATE(text[length - 1])) {
    --length;
  }
  std::wmemcpy(field, text.data(), length);
  field[length] = L'\0';
}

// The shell knows an icon by its window and id together, so adding, setting the version and
// deleting must all name the same pair.
NOTIFYICONDATAW icon_data(HWND window, std::uint32_t id) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = window;
  data.uID = id;
  return data;
}

}  // namespace

NotificationBalloons::NotificationBalloons(Events events) : events_(std::move(events)) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = instance;
  window_class.lpszClassName = kWindowClass;
  RegisterClassExW(&window_class);  // fails harmlessly when registered before
  window_ = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance,
                            nullptr);
  if (window_ != nullptr) {
    // The window keeps this object's address, so the object must stay where it is while the window
    // exists.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
}

NotificationBalloons::~NotificationBalloons() {
  if (window_ == nullptr) {
    return;
  }
  // The icons go while the window that identifies them still exists. Clearing the pointer next
  // sends messages during destruction to the default handling.
  withdraw_all();
  SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  DestroyWindow(window_);
}

std::uint32_t NotificationBalloons::show(const std::wstring& product_name,
                                         const std::wstring& title, const std::wstring& body,
                                         HICON icon) {
  if (window_ == nullptr) {
    return 0;
  }
  const std::uint32_t id = next_id_++;
  NOTIFYICONDATAW data = icon_data(window_, id);
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_INFO;
  data.uCallbackMessage = kCallbackMessage;
  data.hIcon = icon;
  put_text(data.szTip, product_name);
  // A balloon needs a text; a notification with a title only shows it as the text, under the
  // product's name.
  put_text(data.szInfoTitle, body.empty() ? product_name : title);
  // With title and body both empty, the product's name is the text as well.
  put_text(data.szInfo, body.empty() ? (title.empty() ? product_name : title) : body);
  data.dwInfoFlags = NIIF_USER | NIIF_LARGE_ICON;
  data.hBalloonIcon = icon;
  if (Shell_NotifyIconW(NIM_ADD, &data) == FALSE) {
    return 0;
  }
  shown_.insert(id);
  // Version 3: the balloon's events arrive as the callback's lParam, the icon's id as wParam.
  data.uVersion = NOTIFYICON_VERSION;
  Shell_NotifyIconW(NIM_SETVERSION, &data);
  return id;
}

void NotificationBalloons::withdraw(std::uint32_t id) {
  remove_icon(id);
}

void NotificationBalloons::withdraw_all() {
  // Goes through a copy, because remove_icon erases from shown_ and would invalidate the iterator.
  for (const std::uint32_t id : std::set<std::uint32_t>(shown_)) {
    remove_icon(id);
  }
}

void NotificationBalloons::remove_icon(std::uint32_t id) {
  // An unknown or already removed id ends here, as does any id when the window could not be made.
  if (shown_.erase(id) == 0) {
    return;
  }
  NOTIFYICONDATAW data = icon_data(window_, id);
  Shell_NotifyIconW(NIM_DELETE, &data);
}

LRESULT CALLBACK NotificationBalloons::procedure(HWND window, UINT message, WPARAM wparam,
                                                 LPARAM lparam) {
  auto* self = reinterpret_cast<NotificationBalloons*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr || message != kCallbackMessage) {
    return DefWindowProcW(window, message, wparam, lparam);
  }
  const auto id = static_cast<std::uint32_t>(wparam);
  switch (static_cast<UINT>(lparam)) {
    case NIN_BALLOONUSERCLICK:
      // Removed before the event runs, so a handler that withdraws the same id finds nothing left
      // to do.
      self->remove_icon(id);
      if (self->events_.clicked) {
        self->events_.clicked(id);
      }
      break;
    case NIN_BALLOONTIMEOUT:
      self->remove_icon(id);
      if (self->events_.closed) {
        self->events_.closed(id);
      }
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace nib::win32
