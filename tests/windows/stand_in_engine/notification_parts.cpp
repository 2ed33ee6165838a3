/*
 * Plays web notifications from the page's side and the user's clicks on the balloons the program
 * shows for them. make_notification passes a new Notification to the registered handlers inside a
 * NotificationArgs, and the program must mark it handled there before its reports are accepted.
 * The web view keeps the latest notification so that the page can close it later. Balloon events
 * go by another path, as window messages sent straight to the program's balloon window.
 */
#include "tests/windows/stand_in_engine/notification_parts.h"

// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <cstring>

#include "tests/windows/stand_in_engine/recorder.h"
#include "tests/windows/stand_in_engine/scenarios.h"

namespace stand_in {
namespace {

// The program's balloons (nib/win32/window/notification_balloons.h): its message-only window's
// class and the callback message of its icons, version 3 (the icon's id in wParam, the event in
// lParam).
constexpr const wchar_t* kBalloonWindowClass = L"nib-notification-balloons";
// Has to equal the number the program's window listens for; WM_APP + 40 is 0x8028.
constexpr UINT kBalloonMessage = WM_APP + 40;

LPWSTR engine_text(const std::wstring& text) {
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  std::memcpy(copy, text.c_str(), bytes);
  return copy;
}

class NotificationArgs final : public Com<NotificationArgsBase> {
 public:
  NotificationArgs(Notification* notification, std::wstring origin)
      : Com({ICoreWebView2NotificationReceivedEventArgs::iid}),
        notification_(notification),
        origin_(std::move(origin)) {
    // Keeps the notification alive as long as the arguments, even if the program holds on to them
    // after the event.
    notification_->AddRef();
  }
  HRESULT STDMETHODCALLTYPE get_SenderOrigin(LPWSTR* origin) override {
    *origin = engine_text(origin_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Notification(ICoreWebView2Notification** notification) override {
    // The caller receives a reference of its own, to be released apart from the one held here.
    notification_->AddRef();
    *notification = notification_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) override {
    // FALSE changes nothing, so once one handler has taken the notification a later one cannot
    // undo it.
    if (handled != FALSE) {
      handled_ = true;
      notification_->mark_handled();
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Handled(BOOL* handled) override {
    *handled = handled_ ? TRUE : FALSE;
    return S_OK;
  }
  bool handled() const { return handled_; }

 private:
  // Private, so outside code ends the object through Release, whose delete arrives here by way of
  // the virtual destructor in Com.
  ~NotificationArgs() override { notification_->Release(); }
  Notification* notification_;
  std::wstring origin_;
  bool handled_ = false;
};

HWND balloon_window() {
  // The balloon window is message-only, so the search has to start from HWND_MESSAGE; a search of
  // the top-level windows would miss it. Null means the program has no such window now.
  return FindWindowExW(HWND_MESSAGE, nullptr, kBalloonWindowClass, nullptr);
}

void send_balloon_event(unsigned n, UINT event) {
  const HWND window = balloon_window();
  // Recorded before sending, because SendMessageW returns after the window has dealt with the
  // message; entries made during that handling thus follow this one.
  record("balloon-message", window != nullptr ? "sent" : "no balloon window");
  if (window != nullptr) SendMessageW(window, kBalloonMessage, n, event);
}

}  // namespace

Notification::Notification(std::wstring title, std::wstring body)
    : Com({ICoreWebView2Notification::iid}), title_(std::move(title)), body_(std::move(body)) {}

Notification::~Notification() {
  for (auto* handler : close_handlers_) handler->Release();
}

HRESULT STDMETHODCALLTYPE Notification::add_CloseRequested(
    ICoreWebView2NotificationCloseRequestedEventHandler* handler, EventRegistrationToken* token) {
  handler->AddRef();
  close_handlers_.push_back(handler);
  token->value = static_cast<std::int64_t>(close_handlers_.size());
  return S_OK;
}

// The shared path of the three Report methods. Until the notification is marked handled, a report
// is recorded as refused and fails with ERROR_INVALID_STATE as an HRESULT, 0x8007139F.
HRESULT Notification::report(const char* what) {
  record("notification-report", handled_ ? what : std::string(what) + " refused (not handled)");
  return handled_ ? S_OK : HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
}

HRESULT STDMETHODCALLTYPE Notification::ReportShown() {
  return report("shown");
}
HRESULT STDMETHODCALLTYPE Notification::ReportClicked() {
  return report("clicked");
}
HRESULT STDMETHODCALLTYPE Notification::ReportClosed() {
  return report("closed");
}

HRESULT STDMETHODCALLTYPE Notification::get_Title(LPWSTR* title) {
  *title = engine_text(title_);
  return S_OK;
}
HRESULT STDMETHODCALLTYPE Notification::get_Body(LPWSTR* body) {
  *body = engine_text(body_);
  return S_OK;
}

void Notification::close_from_page() {
  record("notification-close-requested");
  AddRef();  // a handler may drop the program's reference
  for (auto* handler : close_handlers_) handler->Invoke(this, nullptr);
  // Must stay last, since it may drop the final reference and delete this object.
  Release();
}

NotifyingWebview::~NotifyingWebview() {
  for (auto* handler : handlers_) handler->Release();
  if (last_ != nullptr) last_->Release();
}

HRESULT STDMETHODCALLTYPE NotifyingWebview::add_NotificationReceived(
    ICoreWebView2NotificationReceivedEventHandler* handler, EventRegistrationToken* token) {
  // A refusal comes before AddRef, so a failed registration holds no reference and leaves the
  // token unset.
  if (refused("add_NotificationReceived")) return E_FAIL;
  handler->AddRef();
  handlers_.push_back(handler);
  token->value = static_cast<std::int64_t>(handlers_.size());
  record("add_NotificationReceived");
  return S_OK;
}

void NotifyingWebview::make_notification(const std::wstring& origin, const std::wstring& title,
                                         const std::wstring& body) {
  // Starts with one reference, and the arguments add a second. Releasing the arguments drops
  // theirs, and the first one is kept by last_.
  auto* notification = new Notification(title, body);
  auto* args = new NotificationArgs(notification, origin);
  for (auto* handler : handlers_) handler->Invoke(this, args);
  // Unhandled, the engine would show it with its own UI.
  record("notification-handled", args->handled() ? "yes" : "no");
  // Comes after handled() has been read, as this may delete the arguments.
  args->Release();
  // Just one notification is kept, so the one before loses the web view's reference here; the
  // program may still hold its own.
  if (last_ != nullptr) last_->Release();
  last_ = notification;
}

void NotifyingWebview::close_last_notification() {
  if (last_ != nullptr) last_->close_from_page();
}

void click_balloon(unsigned n, HWND owner) {
  send_balloon_event(n, NIN_BALLOONUSERCLICK);
  // The message has been dealt with by now, so this shows whether the click restored the owner and
  // brought it to the front. It is recorded even when no balloon window was found.
  record("after-click", std::string("minimised=") + (IsIconic(owner) != FALSE ? "1" : "0") +
                            " foreground=" + (GetForegroundWindow() == owner ? "1" : "0"));
}

// Ends the balloon without a click, so there is no window state to record afterwards.
void time_out_balloon(unsigned n) {
  send_balloon_event(n, NIN_BALLOONTIMEOUT);
}

}  // namespace stand_in
