/*
 * Shows web pages' notifications as system balloons and reports back to the engine what became of
 * each. A received notification is marked handled, then shown through one object that serves every
 * window and files it under two numbers: the balloon's id, which system events carry, and a key of
 * its own, which the page's close request uses. A click or a closing leads from id to key to the
 * stored entry, and a close by the page leads from key to id. Whichever comes first takes the
 * entry out, so a later event for the same notification finds nothing to report.
 */
#include "nib/win32/webview2/page_notifications.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "nib/desktop/desktop_notifications.h"
#include "nib/win32/system/utf16.h"
#include "nib/win32/webview2/co_task_text.h"
#include "nib/win32/webview2/com_object.h"
#include "nib/win32/webview2/com_ptr.h"
#include "nib/win32/window/bring_forward.h"
#include "nib/win32/window/notification_balloons.h"

namespace nib::win32 {

using namespace wv2;

namespace {

// What a later event needs: the engine object to report to and the window to bring forward, which
// may have been closed by then.
struct PageNotification {
  ComPtr<ICoreWebView2Notification> notification;
  HWND window = nullptr;
};

// The notifications on show, for every window of the program (the event loop's thread only).
class ShownPageNotifications {
 public:
  // The callbacks hold a bare `this`, which stays valid because the one instance is made with new
  // and is neither moved nor deleted.
  ShownPageNotifications()
      : balloons_({[this](std::uint32_t id) { clicked(id); },
                   [this](std::uint32_t id) { closed(id); }}) {}

  void withdraw_all() { balloons_.withdraw_all(); }

  void show(ComPtr<ICoreWebView2Notification> notification, HWND window,
            const std::wstring& product_name) {
    LPWSTR title = nullptr;
    LPWSTR body = nullptr;
    const std::wstring title_text =
        SUCCEEDED(notification->get_Title(&title)) ? take_co_task_text(title) : std::wstring();
    const std::wstring body_text =
        SUCCEEDED(notification->get_Body(&body)) ? take_co_task_text(body) : std::wstring();
    const std::uint32_t id =
        balloons_.show(product_name, title_text, body_text, window_icon(window));
    if (id == 0) {
      notification->ReportClosed();  // the system showed nothing
      return;
    }
    const ShownNotifications::Key key = next_key_++;
    ids_.shown(id, key);
    EventRegistrationToken token{};
    // The handler captures the key and not the notification: a reference held by the
    // notification's own handler would be a cycle that keeps both alive.
    notification->add_CloseRequested(
        handler<ICoreWebView2NotificationCloseRequestedEventHandler, ICoreWebView2Notification*,
                IUnknown*>([this, key](ICoreWebView2Notification*, IUnknown*) {
          closed_by_page(key);
          return S_OK;
        }).get(),
        &token);
    notification->ReportShown();
    // Moved into the map last, because the calls above still need the pointer.
    shown_[key] = {std::move(notification), window};
  }

 private:
  static HICON window_icon(HWND window) {
    if (auto icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_BIG, 0))) {
      return icon;
    }
    return reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICON));
  }

  // Erases the entry before the caller reports anything, so a second event for the same key gets
  // nullopt and reports nothing twice.
  std::optional<PageNotification> take(ShownNotifications::Key key) {
    const auto found = shown_.find(key);
    if (found == shown_.end()) {
      return std::nullopt;
    }
    PageNotification page = std::move(found->second);
    shown_.erase(found);
    return page;
  }

  void clicked(std::uint32_t id) {
    const auto click = ids_.action_invoked(id, kDefaultNotificationAction);
    if (!click) {
      return;
    }
    // The balloon is gone with the click: the page hears `click`, then `close`.
    ids_.closed_by_service(id);
    if (auto page = take(click->key)) {
      // The window may have closed while the balloon was up. The page is still told of the click.
      if (IsWindow(page->window) != FALSE) {
        bring_forward(page->window);
      }
      page->notification->ReportClicked();
      page->notification->ReportClosed();
    }
  }

  void closed(std::uint32_t id) {
    if (const auto key = ids_.closed_by_service(id)) {
      if (auto page = take(*key)) {
        page->notification->ReportClosed();
      }
    }
  }

  // The balloon may already be gone, in which case there is no id to withdraw, but the entry is
  // dropped either way.
  void closed_by_page(ShownNotifications::Key key) {
    if (const auto id = ids_.closed_by_page(key)) {
      balloons_.withdraw(*id);
    }
    take(key);
  }

  NotificationBalloons balloons_;
  ShownNotifications ids_;
  std::map<ShownNotifications::Key, PageNotification> shown_;
  ShownNotifications::Key next_key_ = 1;
};

// Hands out the pointer itself by reference, so that a caller can see whether the object exists
// without making it.
ShownPageNotifications*& made_page_notifications() {
  static ShownPageNotifications* notifications = nullptr;
  return notifications;
}

ShownPageNotifications& shown_page_notifications() {
  // Made on first use and kept to the process's end: the engine's notification objects it holds
  // must not be released after the engine has gone, as a static's destructor would.
  auto*& notifications = made_page_notifications();
  if (notifications == nullptr) {
    notifications = new ShownPageNotifications();
  }
  return *notifications;
}

}  // namespace

bool listen_for_notifications(ICoreWebView2& webview, HWND window,
                              const std::string& product_name) {
  auto notifying = ComPtr<ICoreWebView2>::share(&webview).as<ICoreWebView2_24>();
  if (!notifying) {
    return false;
  }
  EventRegistrationToken token{};
  const HRESULT result = notifying->add_NotificationReceived(
      handler<ICoreWebView2NotificationReceivedEventHandler, ICoreWebView2*,
              ICoreWebView2NotificationReceivedEventArgs*>(
          [window, product = to_utf16(product_name)](
              ICoreWebView2*, ICoreWebView2NotificationReceivedEventArgs* args) {
            ComPtr<ICoreWebView2Notification> notification;
            // A notification that cannot be read is left unhandled, as the engine would otherwise
            // believe it had been shown.
            if (args == nullptr || FAILED(args->get_Notification(notification.put())) ||
                !notification) {
              return S_OK;
            }
            // Before any Report… call; the engine's own notification UI then stays away.
            args->put_Handled(TRUE);
            shown_page_notifications().show(std::move(notification), window, product);
            return S_OK;
          })
          .get(),
      &token);
  return SUCCEEDED(result);
}

void withdraw_page_notifications() {
  // Null when no notification ever came; nothing is made just to be emptied at the end.
  if (auto* notifications = made_page_notifications()) {
    notifications->withdraw_all();
  }
}

}  // namespace nib::win32
