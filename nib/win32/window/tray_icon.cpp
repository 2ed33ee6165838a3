#include "nib/win32/window/tray_icon.h"

// shellapi.h needs windows.h first.
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <cwchar>
#include <utility>

#include "nib/win32/system/utf16.h"

namespace nib::win32 {
namespace {

// The icon group of the program's resources (icons/quillmere.rc).
constexpr WORD kProgramIconGroup = 32512;

NOTIFYICONDATAW icon_data(HWND window) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = window;
  data.uID = TrayIcon::kIconId;
  return data;
}

// The menu items' command ids: their index in the menu, from 1 (0 is "nothing chosen").
UINT command_of(std::size_t index) {
  return static_cast<UINT>(index + 1);
}

}  // namespace

TrayIcon::TrayIcon(const TraySetup& setup, TrayEvents events)
    : tip_(to_utf16(setup.product_name)), menu_(setup.menu), events_(std::move(events)) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = instance;
  window_class.lpszClassName = kWindowClass;
  RegisterClassExW(&window_class);  // fails harmlessly when registered before
  // A top-level window that is never shown: broadcasts reach it, the taskbar's included.
  window_ = CreateWindowExW(WS_EX_TOOLWINDOW, kWindowClass, tip_.c_str(), WS_POPUP, 0, 0, 0, 0,
                            nullptr, nullptr, instance, nullptr);
  if (window_ == nullptr) {
    return;
  }
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  taskbar_created_ = RegisterWindowMessageW(L"TaskbarCreated");
  // Lets the taskbar's message through where the program runs with a higher integrity level.
  ChangeWindowMessageFilterEx(window_, taskbar_created_, MSGFLT_ALLOW, nullptr);
  icon_ = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kProgramIconGroup), IMAGE_ICON,
                                        GetSystemMetrics(SM_CXSMICON),
                                        GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
  if (icon_ == nullptr) {
    icon_ = LoadIconW(nullptr, IDI_APPLICATION);  // a shared icon, never destroyed
  }
  shown_ = add();
}

TrayIcon::~TrayIcon() {
  if (window_ == nullptr) {
    return;
  }
  remove();  // the shell would keep a dead program's icon until the pointer passes over it
  SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  DestroyWindow(window_);
  if (icon_ != nullptr && icon_ != LoadIconW(nullptr, IDI_APPLICATION)) {
    DestroyIcon(icon_);
  }
}

bool TrayIcon::add() {
  NOTIFYICONDATAW data = icon_data(window_);
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
  data.uCallbackMessage = kCallbackMessage;
  data.hIcon = icon_;
  std::size_t length = std::min(tip_.size(), std::size(data.szTip) - 1);
  if (length > 0 && length < tip_.size() && IS_HIGH_SURROGATE(tip_[length - 1])) {
    --length;
  }
  std::wmemcpy(data.szTip, tip_.data(), length);
  if (Shell_NotifyIconW(NIM_ADD, &data) == FALSE) {
    return false;
  }
  // Version 4: the event in the callback's low word of lParam, the icon's id in its high word,
  // and where it happened in wParam.
  data.uVersion = NOTIFYICON_VERSION_4;
  Shell_NotifyIconW(NIM_SETVERSION, &data);
  return true;
}

void TrayIcon::remove() {
  NOTIFYICONDATAW data = icon_data(window_);
  Shell_NotifyIconW(NIM_DELETE, &data);
}

void TrayIcon::show_menu(POINT at) {
  HMENU menu = CreatePopupMenu();
  if (menu == nullptr) {
    return;
  }
  for (std::size_t i = 0; i < menu_.size(); ++i) {
    const TrayItem& item = menu_[i];
    UINT flags = MF_STRING;
    if (item.check && item.checked) {
      flags |= MF_CHECKED;
    }
    AppendMenuW(menu, flags, command_of(i), to_utf16(item.label).c_str());
  }
  SetMenuDefaultItem(menu, command_of(0), FALSE);
  // The menu closes when the user clicks elsewhere only while the program is in front.
  SetForegroundWindow(window_);
  const UINT flags = TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON |
                     (GetSystemMetrics(SM_MENUDROPALIGNMENT) != 0 ? TPM_RIGHTALIGN : TPM_LEFTALIGN);
  const auto chosen =
      static_cast<UINT>(TrackPopupMenu(menu, flags, at.x, at.y, 0, window_, nullptr));
  PostMessageW(window_, WM_NULL, 0, 0);
  DestroyMenu(menu);
  if (chosen == 0 || chosen > menu_.size() || !events_.chosen) {
    return;
  }
  events_.chosen(menu_[chosen - 1].choice);
}

LRESULT CALLBACK TrayIcon::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<TrayIcon*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) {
    return DefWindowProcW(window, message, wparam, lparam);
  }
  if (message == self->taskbar_created_ && message != 0) {
    self->shown_ = self->add();  // a restarted taskbar knows no icon of before
    return 0;
  }
  if (message != kCallbackMessage || HIWORD(lparam) != kIconId) {
    return DefWindowProcW(window, message, wparam, lparam);
  }
  switch (LOWORD(lparam)) {
    case NIN_SELECT:
    case NIN_KEYSELECT:
      if (self->events_.activated) {
        self->events_.activated();
      }
      break;
    case WM_CONTEXTMENU:
      self->show_menu({GET_X_LPARAM(wparam), GET_Y_LPARAM(wparam)});
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace nib::win32
