#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/windows/stand_in_engine/app_window_parts.h"
#include "tests/windows/stand_in_engine/com_base.h"

namespace stand_in {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

struct NotificationBase : ICoreWebView2Notification {
  NIB_WV2_NOTIFICATION_METHODS(STAND_IN_NOT_IMPLEMENTED)
};
struct NotificationArgsBase : ICoreWebView2NotificationReceivedEventArgs {
  NIB_WV2_NOTIFICATION_RECEIVED_ARGS_METHODS(STAND_IN_NOT_IMPLEMENTED)
};

// A page's notification: what the program reports of it is recorded ("notification-report":
// shown, clicked, closed, each refused as the engine does before the args are marked handled).
class Notification final : public Com<NotificationBase> {
 public:
  Notification(std::wstring title, std::wstring body);
  HRESULT STDMETHODCALLTYPE
  add_CloseRequested(ICoreWebView2NotificationCloseRequestedEventHandler* handler,
                     EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE ReportShown() override;
  HRESULT STDMETHODCALLTYPE ReportClicked() override;
  HRESULT STDMETHODCALLTYPE ReportClosed() override;
  HRESULT STDMETHODCALLTYPE get_Title(LPWSTR* title) override;
  HRESULT STDMETHODCALLTYPE get_Body(LPWSTR* body) override;

  void mark_handled() { handled_ = true; }
  // The page calls notification.close().
  void close_from_page();

 private:
  ~Notification() override;
  HRESULT report(const char* what);

  std::wstring title_;
  std::wstring body_;
  bool handled_ = false;
  std::vector<ICoreWebView2NotificationCloseRequestedEventHandler*> close_handlers_;
};

// The web view's part: the hosted app's page makes notifications (NotificationReceived, on
// runtimes from 128; QM_STAND_IN_WITHOUT=ICoreWebView2_24 plays an older one).
struct NotifyingWebview : AppWindowWebview {
  NotifyingWebview() = default;
  NotifyingWebview(const NotifyingWebview&) = delete;
  NotifyingWebview& operator=(const NotifyingWebview&) = delete;
  ~NotifyingWebview();
  HRESULT STDMETHODCALLTYPE
  add_NotificationReceived(ICoreWebView2NotificationReceivedEventHandler* handler,
                           EventRegistrationToken* token) override;

  // `new Notification(title, {body})` in the page; recorded with whether the program took it
  // ("notification-handled").
  void make_notification(const std::wstring& origin, const std::wstring& title,
                         const std::wstring& body);
  // The page closes the notification it made last.
  void close_last_notification();

 private:
  std::vector<ICoreWebView2NotificationReceivedEventHandler*> handlers_;
  Notification* last_ = nullptr;
};

#pragma GCC diagnostic pop

// What the shell does when the user clicks the program's `n`th balloon (1: its first), or when
// that balloon times out: the message the program registered for its notification-area icons,
// sent to the window it named. Recorded as "balloon-message" (the window found or not); after
// a click, the window `owner`'s state is recorded ("after-click": minimised, foreground).
void click_balloon(unsigned n, HWND owner);
void time_out_balloon(unsigned n);

}  // namespace stand_in
