/*
 * Drives another window's tray icon from outside and reports what it finds through `record`. The
 * icon is reached by looking up its window by class, then either calling the shell with that
 * window and the icon id or posting the callback message the shell would send. Choosing a menu
 * entry runs in two stages: the context-menu event is posted at once, then timed callbacks wait
 * for the popup. The Run key listing is independent of the tray.
 */
#include "tests/windows/stand_in_engine/tray_parts.h"

#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <string>

#include "tests/windows/stand_in_engine/recorder.h"

namespace stand_in {
namespace {

constexpr const wchar_t* kTrayWindowClass = L"nib-tray-icon";
constexpr UINT kTrayMessage = WM_APP + 41;
constexpr UINT kTrayIconId = 1;
constexpr UINT kGetMenuOfPopup = 0x01E1;  // MN_GETHMENU

HWND tray_window() {
  return FindWindowW(kTrayWindowClass, nullptr);
}

// The shell identifies an icon by window and id together, so both must match those it was added
// with.
NOTIFYICONDATAW icon_data() {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = tray_window();
  data.uID = kTrayIconId;
  return data;
}

void send_tray_event(UINT event) {
  const HWND window = tray_window();
  record("tray-message", window != nullptr ? "sent" : "no tray window");
  // This is the version 4 callback layout: the event in the low word of lParam, the icon id in the
  // high word, and the screen position in wParam.
  if (window != nullptr)
    PostMessageW(window, kTrayMessage, MAKEWPARAM(40, 40), MAKELPARAM(event, kTrayIconId));
}

// Waits for the menu to open (up to `tries` times 100 ms), records its items and chooses the
// `item`th with the keys.
void choose_once_open(int item, const std::function<void(unsigned, std::function<void()>)>& later,
                      int tries) {
  // Each failed look queues another, so 40 tries give the menu about 4 seconds. The captures are
  // copies because the callback can outlive this call.
  later(100, [item, later, tries] {
    HWND popup = FindWindowW(L"#32768", nullptr);
    if (popup == nullptr || IsWindowVisible(popup) == FALSE) {
      if (tries > 1) {
        choose_once_open(item, later, tries - 1);
      } else {
        record("tray-menu", "none open");
      }
      return;
    }
    // The message answers the menu's handle.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    if (auto menu = reinterpret_cast<HMENU>(SendMessageW(popup, kGetMenuOfPopup, 0, 0))) {
      for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[256] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 255, MF_BYPOSITION);
        const bool checked =
            (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0;
        record("tray-item", narrow(text) + (checked ? ",checked" : ""));
      }
    }
    // With nothing highlighted at first, 2 means Down, Down, Return and picks the second entry.
    // Down skips separators, though the loop above records them.
    for (int i = 0; i < item; ++i) PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 1);
    PostMessageW(popup, WM_KEYDOWN, VK_RETURN, 1);
  });
}

}  // namespace

void probe_tray_icon() {
  // The shell modifies only an icon it has.
  NOTIFYICONDATAW data = icon_data();
  data.uFlags = NIF_TIP;
  lstrcpyW(data.szTip, L"probe");
  const bool present = data.hWnd != nullptr && Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
  record("tray-icon", present ? "present" : "absent");
}

void drop_tray_icon() {
  NOTIFYICONDATAW data = icon_data();
  Shell_NotifyIconW(NIM_DELETE, &data);
}

// Explorer broadcasts this registered message when it creates the taskbar, which tells programs to
// add their icons again.
void announce_taskbar() {
  PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
}

void click_tray_icon() {
  send_tray_event(NIN_SELECT);
}

void choose_in_tray_menu(int item,
                         const std::function<void(unsigned, std::function<void()>)>& later) {
  send_tray_event(WM_CONTEXTMENU);
  choose_once_open(item, later, 40);
}

void record_run_values() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", 0,
                    KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    record("run-value", "no key");
    return;
  }
  bool any = false;
  for (DWORD i = 0;; ++i) {
    wchar_t name[256] = {};
    // Both sizes are reset on each pass because the call overwrites them with the lengths it
    // found.
    DWORD name_length = 255;
    wchar_t value[1024] = {};
    // Holding back one character keeps a final zero, as registry strings may be stored
    // unterminated.
    DWORD value_size = sizeof value - sizeof(wchar_t);
    DWORD type = 0;
    if (RegEnumValueW(key, i, name, &name_length, nullptr, &type, reinterpret_cast<BYTE*>(value),
                      &value_size) != ERROR_SUCCESS) {
      break;
    }
    record("run-value", narrow(name) + "=" + narrow(value));
    any = true;
  }
  if (!any) record("run-value", "none");
  RegCloseKey(key);
}

}  // namespace stand_in
