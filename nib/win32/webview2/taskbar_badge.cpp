/*
 * Draws the count a page asks for as an overlay on the taskbar buttons of the program's windows. A
 * script added to each document posts JSON messages, which are parsed strictly and passed with
 * their origin to AppBadge. It may give an update at once or hold one back until a due time, for
 * which a single timer is set. Either way the update is kept and put on every known window, and a
 * window attached later gets the kept one straight away.
 */
#include "nib/win32/webview2/taskbar_badge.h"

#include <shobjidl.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <utility>

#include "nib/shell/new_window_policy.h"
#include "nib/text/catalogue.h"
#include "nib/win32/system/utf16.h"
#include "nib/win32/webview2/com_object.h"
#include "nib/win32/webview2/com_ptr.h"

namespace nib::win32 {

using namespace wv2;

namespace {

// The window property holding the count the taskbar button's overlay shows (absent: none), for
// whoever looks at the window rather than at the taskbar, as the tests do.
constexpr const wchar_t* kShownCountProperty = L"nib-taskbar-overlay";

// The timer callback is a plain function that receives no object, so it finds the badge through
// this pointer.
TaskbarBadge* the_badge = nullptr;

// The number on a red disc, as a small icon; null where GDI refuses.
HICON number_icon(const std::wstring& label) {
  const int size = GetSystemMetrics(SM_CXSMICON) > 0 ? GetSystemMetrics(SM_CXSMICON) : 16;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = size;
  info.bmiHeader.biHeight = -size;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  // A DIB section gives direct access to the pixels through `bits`, which the alpha step below
  // needs.
  HBITMAP colour = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
  HICON icon = nullptr;
  if (dc != nullptr && colour != nullptr && mask != nullptr && bits != nullptr) {
    HGDIOBJ old_bitmap = SelectObject(dc, colour);
    HBRUSH disc = CreateSolidBrush(RGB(0xD0, 0x21, 0x1B));
    HGDIOBJ old_brush = SelectObject(dc, disc);
    HGDIOBJ old_pen = SelectObject(dc, GetStockObject(NULL_PEN));
    // Without a pen GDI draws the shape a pixel smaller, hence size + 1.
    Ellipse(dc, 0, 0, size + 1, size + 1);
    // Three characters ("99+") fit a small icon only narrower.
    HFONT font = CreateFontW(label.size() > 2 ? -size / 2 : -(size * 3) / 4, 0, 0, 0, FW_BOLD,
                             FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH, L"Segoe UI");
    // For a 16-pixel icon the font is 12 pixels high for "7" or "42" and 8 for "99+".
    HGDIOBJ old_font = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0xFF, 0xFF, 0xFF));
    RECT area{0, 0, size, size};
    DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &area,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    // GDI may batch its drawing, so it must be flushed before the pixels are read directly.
    GdiFlush();
    // GDI leaves the alpha at 0: what it painted is opaque, the rest transparent.
    auto* pixel = static_cast<DWORD*>(bits);
    for (int i = 0; i < size * size; ++i) {
      // Works because neither colour used is black: the disc's 0x00D0211B becomes 0xFFD0211B,
      // while untouched pixels stay 0. Anything painted in pure black would turn out transparent.
      if ((pixel[i] & 0x00FFFFFFU) != 0) {
        pixel[i] |= 0xFF000000U;
      }
    }
    // The old objects go back first, since a font, brush or bitmap still selected into a device
    // context cannot be properly deleted or made into an icon.
    SelectObject(dc, old_font);
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    SelectObject(dc, old_bitmap);
    DeleteObject(font);
    DeleteObject(disc);
    ICONINFO parts{TRUE, 0, 0, mask, colour};
    // The icon gets copies of both bitmaps, so the originals are deleted below. The caller owns
    // the icon.
    icon = CreateIconIndirect(&parts);
  }
  if (mask != nullptr) DeleteObject(mask);
  if (colour != nullptr) DeleteObject(colour);
  if (dc != nullptr) DeleteDC(dc);
  return icon;
}

}  // namespace

std::optional<BadgeMessage> badge_message(std::string_view message_json) {
  // With exceptions turned off, bad JSON gives a value that is not an object and fails the next
  // check.
  const nlohmann::json message = nlohmann::json::parse(message_json, nullptr, false);
  // Exactly the two members are accepted: {"token":"t","count":3} passes, and one more member
  // makes it some other message. A null count is valid and becomes an empty optional inside the
  // result, unlike the nullopt for a message that is not a badge request.
  if (!message.is_object() || message.size() != 2 || !message.contains("token") ||
      !message["token"].is_string() || !message.contains("count")) {
    return std::nullopt;
  }
  const nlohmann::json& count = message["count"];
  if (!count.is_null() && !count.is_number()) {
    return std::nullopt;
  }
  return BadgeMessage{message["token"].get<std::string>(),
                      count.is_null() ? std::nullopt : std::optional(count.get<double>())};
}

std::wstring overlay_label(std::int64_t count) {
  constexpr std::int64_t kWritten = 99;
  // 99 is written "99" and 100 becomes "99+".
  return count > kWritten ? L"99+" : std::to_wstring(count);
}

// Only the first call's badge is used; later calls get the same object whatever they pass.
TaskbarBadge& TaskbarBadge::of(std::shared_ptr<AppBadge> badge) {
  static TaskbarBadge* one = nullptr;
  if (one == nullptr) {
    one = new TaskbarBadge(std::move(badge));  // lives as long as the program's windows
    the_badge = one;
  }
  return *one;
}

HRESULT TaskbarBadge::attach(ICoreWebView2& webview, HWND view_window) {
  HWND window = GetAncestor(view_window, GA_ROOT);  // the one with the taskbar button
  // Closed windows are dropped before the search, because Windows may reuse a handle. A window
  // attached again is not listed twice.
  std::erase_if(windows_, [](HWND known) { return IsWindow(known) == FALSE; });
  if (std::find(windows_.begin(), windows_.end(), window) == windows_.end()) {
    windows_.push_back(window);
  }
  show_on(window);
  const std::wstring script =
      to_utf16(badge_->page_script_posting_through("window.chrome && window.chrome.webview"));
  return webview.AddScriptToExecuteOnDocumentCreated(
      script.c_str(),
      handler<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler, HRESULT, LPCWSTR>(
          [](HRESULT, LPCWSTR) { return S_OK; })
          .get());
}

// True means that the message had the form of a badge request, even if nothing changed on screen;
// false leaves it for the caller to treat as something else.
bool TaskbarBadge::message(std::string_view source, std::string_view json) {
  const auto request = badge_message(json);
  if (!request) {
    return false;
  }
  const std::string origin = web_origin(source).value_or(std::string());
  if (const auto update =
          badge_->request(origin, request->token, request->count, AppBadge::Clock::now())) {
    show(*update);
  }
  // A timer that is already running is left alone. The wait is rounded up so that it does not end
  // before the due time (1.2 ms becomes 2), and an overdue, negative wait is raised to 1, as it
  // would turn into a huge number when cast to UINT.
  if (const auto due = badge_->pending_due(); due && timer_ == 0) {
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*due - AppBadge::Clock::now());
    timer_ =
        SetTimer(nullptr, 0, static_cast<UINT>(std::max<std::int64_t>(wait.count(), 1)), on_due);
  }
  return true;
}

void CALLBACK TaskbarBadge::on_due(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (the_badge == nullptr) {
    return;
  }
  // Cleared first, so that the next message with a pending update can set a new timer.
  the_badge->timer_ = 0;
  if (const auto update = the_badge->badge_->pending_update(AppBadge::Clock::now())) {
    the_badge->show(*update);
  }
}

void TaskbarBadge::show(const BadgeUpdate& update) {
  // Stored before the loop because show_on() reads it, as attach() does later for new windows.
  shown_ = update;
  std::erase_if(windows_, [](HWND known) { return IsWindow(known) == FALSE; });
  for (HWND window : windows_) {
    show_on(window);
  }
}

void TaskbarBadge::show_on(HWND window) const {
  if (shown_.visible) {
    SetPropW(window, kShownCountProperty,
             reinterpret_cast<HANDLE>(static_cast<INT_PTR>(shown_.count)));
  } else if (GetPropW(window, kShownCountProperty) == nullptr) {
    return;  // nothing shown, nothing to clear
  } else {
    RemovePropW(window, kShownCountProperty);
  }
  ComPtr<ITaskbarList3> taskbar;
  // Without a taskbar object the overlay is skipped, but the window property set above remains.
  // HrInit must succeed before any other call on the object.
  if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                              reinterpret_cast<void**>(taskbar.put()))) ||
      FAILED(taskbar->HrInit())) {
    return;
  }
  if (!shown_.visible) {
    // A null icon removes the overlay.
    taskbar->SetOverlayIcon(window, nullptr, nullptr);
    return;
  }
  const std::wstring label = overlay_label(shown_.count);
  const std::wstring description =
      to_utf16(texts::word(texts::Key::badge_unread, {{"count", to_utf8(label)}}));
  HICON icon = number_icon(label);
  taskbar->SetOverlayIcon(window, icon, description.c_str());
  if (icon != nullptr) {
    DestroyIcon(icon);  // the taskbar keeps its own copy
  }
}

}  // namespace nib::win32
