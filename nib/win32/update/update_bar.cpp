/*
 * Keeps a bar with a text and two buttons along the top of a window, as a child window that stays
 * hidden until show is called. show and hide change its visibility and send the window a WM_SIZE;
 * page_area is what places the bar, fits its font and returns the room left below it. Clicks,
 * timers and WM_APP messages that reach the bar go out through the Events callbacks. The free
 * functions find the bar by its window class, so they need no UpdateBar from their caller.
 */
#include "nib/win32/update/update_bar.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>

#include "nib/text/catalogue.h"
#include "nib/update/program_replacement.h"
#include "nib/win32/system/dpi.h"
#include "nib/win32/system/utf16.h"

namespace nib::win32 {
namespace {

constexpr const wchar_t* kBarClass = L"nib-update-bar";
constexpr int kRestartNowId = 1;
// The same value as IDCANCEL, which IsDialogMessageW sends on Escape, so Escape in the bar answers
// like a click on "Later".
constexpr int kLaterId = 2;
// In logical pixels, scaled to the window's monitor.
constexpr int kBarHeight = 36;
constexpr int kButtonWidth = 100;
constexpr int kMargin = 6;

// 96 dpi is a scale of 100%: the bar's 36 pixels become 54 at 144 dpi.
int scaled(int logical, HWND window) {
  return MulDiv(logical, static_cast<int>(window_dpi(window)), 96);
}

HWND bar_of(HWND window) {
  return FindWindowExW(window, nullptr, kBarClass, nullptr);
}

UpdateBar* bar_object(HWND bar) {
  return reinterpret_cast<UpdateBar*>(GetWindowLongPtrW(bar, GWLP_USERDATA));
}

// Lays the text and buttons out across `width`.
void lay_out(HWND bar, int width, int height) {
  const int margin = scaled(kMargin, bar);
  const int button = scaled(kButtonWidth, bar);
  const int inner = height - 2 * margin;
  HWND later = GetDlgItem(bar, kLaterId);
  HWND restart = GetDlgItem(bar, kRestartNowId);
  // Placed from the right edge: at 96 dpi and a width of 800, "Later" starts at 694 and "Restart
  // now" at 588, and the text gets 576, from 6 to 582. In too narrow a window the text's width is
  // 0.
  const int later_x = width - margin - button;
  const int restart_x = later_x - margin - button;
  SetWindowPos(later, nullptr, later_x, margin, button, inner, SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(restart, nullptr, restart_x, margin, button, inner, SWP_NOZORDER | SWP_NOACTIVATE);
  HWND label = FindWindowExW(bar, nullptr, L"STATIC", nullptr);
  SetWindowPos(label, nullptr, margin, margin, std::max(0, restart_x - 2 * margin), inner,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// The button of the bar that has the focus, or nullptr.
HWND focused_button(HWND bar) {
  HWND focus = GetFocus();
  if (focus == nullptr || GetParent(focus) != bar) {
    return nullptr;
  }
  const int id = GetDlgCtrlID(focus);
  return id == kRestartNowId || id == kLaterId ? focus : nullptr;
}

}  // namespace

// More than a query: while the bar is visible, each call also moves it, refits its font and lays
// it out. Without a visible bar the whole client area comes back.
RECT page_area(HWND window) {
  RECT area{};
  GetClientRect(window, &area);
  HWND bar = bar_of(window);
  if (bar == nullptr || IsWindowVisible(bar) == FALSE) {
    return area;
  }
  // In a window lower than the bar, the bar takes the full height and the area left is empty,
  // never negative.
  const int height = std::min<int>(scaled(kBarHeight, window), area.bottom - area.top);
  SetWindowPos(bar, HWND_TOP, 0, 0, area.right - area.left, height, SWP_NOACTIVATE);
  if (UpdateBar* self = bar_object(bar)) {
    self->fit_font(window_dpi(window));  // the window may have moved to another monitor
  }
  lay_out(bar, area.right - area.left, height);
  area.top += height;
  return area;
}

UpdateBar::UpdateBar(HWND window, Events events) : window_(window), events_(std::move(events)) {}

std::unique_ptr<UpdateBar> UpdateBar::create(HWND window, Events events) {
  WNDCLASSEXW bar_class{};
  bar_class.cbSize = sizeof bar_class;
  // The class outlives a bar, so a later bar in this process finds it registered; registering it
  // again would fail.
  if (GetClassInfoExW(GetModuleHandleW(nullptr), kBarClass, &bar_class) == FALSE) {
    bar_class.cbSize = sizeof bar_class;
    bar_class.lpfnWndProc = &UpdateBar::procedure;
    bar_class.hInstance = GetModuleHandleW(nullptr);
    bar_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    bar_class.hbrBackground = GetSysColorBrush(COLOR_INFOBK);
    bar_class.lpszClassName = kBarClass;
    if (RegisterClassExW(&bar_class) == 0) {
      return nullptr;
    }
  }
  // The object comes before its window, because its address travels as the creation parameter and
  // WM_NCCREATE stores it.
  std::unique_ptr<UpdateBar> self(new UpdateBar(window, std::move(events)));
  // Clipped from its siblings so the engine's child windows never paint over it; a parent of
  // controls the dialog keys move between.
  self->bar_ = CreateWindowExW(WS_EX_CONTROLPARENT, kBarClass, L"",
                               WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0, 0, window,
                               nullptr, GetModuleHandleW(nullptr), self.get());
  if (self->bar_ == nullptr) {
    return nullptr;
  }
  self->label_ =
      CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_CENTERIMAGE,
                      0, 0, 0, 0, self->bar_, nullptr, GetModuleHandleW(nullptr), nullptr);
  const std::pair<int, std::string_view> buttons[] = {
      {kRestartNowId, texts::word(texts::Key::update_restart_now)},
      {kLaterId, texts::word(texts::Key::update_later)}};
  for (const auto& [id, text] : buttons) {
    CreateWindowExW(0, L"BUTTON", to_utf16(text).c_str(),
                    WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0, self->bar_,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                    nullptr);
  }
  self->fit_font(window_dpi(window));
  return self;
}

UpdateBar::~UpdateBar() {
  if (bar_ != nullptr && IsWindow(bar_) != FALSE) {
    // Cleared first, so that the WM_DESTROY from DestroyWindow no longer reaches this object:
    // events_.destroyed runs only when the window goes before the object.
    SetWindowLongPtrW(bar_, GWLP_USERDATA, 0);
    DestroyWindow(bar_);
  }
  if (font_ != nullptr) {
    DeleteObject(font_);
  }
}

void UpdateBar::fit_font(unsigned dpi) {
  if (bar_ == nullptr || (font_ != nullptr && dpi == font_dpi_)) {
    return;
  }
  HFONT font = create_message_font(dpi);
  if (font == nullptr) {
    return;  // the one it has stays
  }
  // A control uses a font without owning it, so each gets the new one before the old one is
  // deleted.
  for (HWND control : {label_, GetDlgItem(bar_, kRestartNowId), GetDlgItem(bar_, kLaterId)}) {
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
  if (font_ != nullptr) {
    DeleteObject(font_);
  }
  font_ = font;
  font_dpi_ = dpi;
}

bool focus_update_bar(HWND window, bool last) {
  HWND bar = bar_of(window);
  if (bar == nullptr || IsWindowVisible(bar) == FALSE) {
    return false;
  }
  SetFocus(GetDlgItem(bar, last ? kLaterId : kRestartNowId));
  return true;
}

// To be asked before a message is translated and dispatched: true means the key has been dealt
// with and must go no further. Only keys for a direct child of a bar qualify.
bool update_bar_keys(MSG& message) {
  if (message.hwnd == nullptr || message.message < WM_KEYFIRST || message.message > WM_KEYLAST) {
    return false;
  }
  HWND bar = GetParent(message.hwnd);
  wchar_t name[32] = L"";
  if (bar == nullptr || GetClassNameW(bar, name, 32) == 0 || std::wstring_view(name) != kBarClass) {
    return false;
  }
  return IsDialogMessageW(bar, &message) != FALSE;
}

void UpdateBar::show(const std::string& text) {
  SetWindowTextW(label_, to_utf16(text).c_str());
  set_visible(true);
}

void UpdateBar::hide() {
  set_visible(false);
}

void UpdateBar::set_visible(bool visible) {
  if (!visible && focused_button(bar_) != nullptr) {
    SetFocus(window_);  // typing goes back to the page, not to a hidden button
  }
  // SW_SHOWNA activates nothing, so a bar that appears does not interrupt typing.
  ShowWindow(bar_, visible ? SW_SHOWNA : SW_HIDE);
  // The web view takes the room the bar takes or leaves, as on any resize of the window.
  RECT client{};
  GetClientRect(window_, &client);
  // Sent, not posted, so the window has handled the change before this returns.
  SendMessageW(window_, WM_SIZE, IsZoomed(window_) != FALSE ? SIZE_MAXIMIZED : SIZE_RESTORED,
               MAKELPARAM(client.right, client.bottom));
}

LRESULT CALLBACK UpdateBar::procedure(HWND bar, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    SetWindowLongPtrW(
        bar, GWLP_USERDATA,
        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams));
  }
  // Still null for messages that arrive before WM_NCCREATE; they take the default handling.
  auto* self = reinterpret_cast<UpdateBar*>(GetWindowLongPtrW(bar, GWLP_USERDATA));
  if (self == nullptr) {
    return DefWindowProcW(bar, message, wparam, lparam);
  }
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wparam) == BN_CLICKED &&
          (LOWORD(wparam) == kRestartNowId || LOWORD(wparam) == kLaterId)) {
        self->events_.answered(LOWORD(wparam) == kRestartNowId ? update::BarAnswer::restart_now
                                                               : update::BarAnswer::later);
        return 0;
      }
      break;
    case WM_NEXTDLGCTL: {
      // Tab and Shift+Tab (IsDialogMessage asks for the next control), or a given control.
      if (LOWORD(lparam) != 0) {
        SetFocus(reinterpret_cast<HWND>(wparam));
        return 0;
      }
      HWND focus = focused_button(bar);
      // Tab goes from "Restart now" to "Later" and from there to the page; Shift+Tab goes from
      // "Later" to "Restart now" and from there to the page.
      const bool backwards = wparam != 0;
      // Past the last button (before the first): back to the page, which the window hands the
      // focus on to.
      if (focus == nullptr || GetDlgCtrlID(focus) == (backwards ? kRestartNowId : kLaterId)) {
        SetFocus(self->window_);
      } else {
        SetFocus(GetDlgItem(bar, backwards ? kRestartNowId : kLaterId));
      }
      return 0;
    }
    case DM_GETDEFID: {
      // Enter presses the button that has the focus, else "Restart now".
      HWND focus = focused_button(bar);
      const int id = focus != nullptr ? GetDlgCtrlID(focus) : kRestartNowId;
      // The dialog manager heeds the id only with DC_HASDEFID in the high word.
      return MAKELRESULT(id, DC_HASDEFID);
    }
    case WM_CTLCOLORSTATIC:
      // The text on the bar's own colour.
      SetBkColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_INFOBK));
      SetTextColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_INFOTEXT));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_INFOBK));
    case WM_TIMER:
      self->events_.message(message, wparam, lparam);
      return 0;
    case WM_DESTROY:
      // Here the window goes before the object. With bar_ null the destructor does not destroy the
      // window again, and fit_font returns at once.
      SetWindowLongPtrW(bar, GWLP_USERDATA, 0);
      self->bar_ = nullptr;
      self->events_.destroyed();
      return 0;
    default:
      // WM_APP to 0xBFFF is the range for an application's own messages; registered messages start
      // above it.
      if (message >= WM_APP && message <= 0xBFFF) {
        self->events_.message(message, wparam, lparam);
        return 0;
      }
      break;
  }
  return DefWindowProcW(bar, message, wparam, lparam);
}

}  // namespace nib::win32
