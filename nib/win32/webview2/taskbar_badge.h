#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nib/desktop/app_badge.h"
#include "nib/win32/webview2/webview2_declarations.h"

namespace nib::win32 {

// A page's badge message, {"token": "...", "count": 3} as JSON (count null: clear); nothing for
// any other message, or a count that is neither a number nor null.
struct BadgeMessage {
  std::string token;
  std::optional<double> count;
};
std::optional<BadgeMessage> badge_message(std::string_view message_json);

// What the taskbar button's overlay shows for `count`: "1" to "99", then "99+".
std::wstring overlay_label(std::int64_t count);

// The app's count on the taskbar: the Badging API for the hosted origin's top-level documents
// (AppBadge's page script, posting through the engine's web message channel), and its count as
// the overlay icon of each window's taskbar button (ITaskbarList3::SetOverlayIcon), a number
// drawn at run time with its description for screen readers. An update the core holds back is
// sent by a timer once it is due. One for the program, on its thread.
class TaskbarBadge {
 public:
  // The program's one, for the app's `badge`.
  static TaskbarBadge& of(std::shared_ptr<AppBadge> badge);

  // Gives the documents of `webview`, shown in `view_window`, the API.
  HRESULT attach(wv2::ICoreWebView2& webview, HWND view_window);
  // A web message of `webview`'s top document, from the document at `source`; whether it was
  // a badge message (it is then answered).
  bool message(std::string_view source, std::string_view json);

 private:
  explicit TaskbarBadge(std::shared_ptr<AppBadge> badge) : badge_(std::move(badge)) {}
  static void CALLBACK on_due(HWND, UINT, UINT_PTR, DWORD);
  void show(const BadgeUpdate& update);
  void show_on(HWND window) const;

  std::shared_ptr<AppBadge> badge_;
  BadgeUpdate shown_;
  std::vector<HWND> windows_;
  UINT_PTR timer_ = 0;
};

}  // namespace nib::win32
