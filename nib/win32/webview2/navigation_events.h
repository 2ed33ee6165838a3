#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "nib/browsing/page_recovery.h"
#include "nib/win32/webview2/com_ptr.h"
#include "nib/win32/webview2/webview2_declarations.h"

namespace nib::win32 {

// Drives the shared page recovery (nib/browsing/page_recovery.h) from the engine's events:
// completed navigations (their success and web error status), server certificate errors (always
// refused, on runtimes that report them), and failed processes by kind; and carries out the steps
// it returns in the web view.
class NavigationEvents : public std::enable_shared_from_this<NavigationEvents> {
 public:
  struct Hooks {
    std::function<Color()> background;
    std::function<void()> navigation_completed;  // any main-frame navigation ended
    // The browser process ended: a new web view loading `address` (where the user was), or
    // showing `html` as the error page of `address` when it is not empty.
    std::function<void(const std::string& address, const std::string& html)> recreate;
    HWND window = nullptr;     // owns the question asked when the page hangs
    std::string product_name;  // names the program in it
    // The engine refused to show the error page (`what` says so): the web view stays as it is.
    std::function<void(const std::string& what)> error_page_refused;
  };

  explicit NavigationEvents(Hooks hooks);

  // Listens to `webview`'s events (again after a recreation). On a failure, `failed` names what
  // could not be registered and the engine's result is returned.
  HRESULT listen(ComPtr<wv2::ICoreWebView2> webview, std::string& failed);

  // Stops listening to the web view (its browser process ended: a new one takes its place).
  void forget();

  // Reload (F5): the error page retries its address; any other page reloads.
  void reload(bool bypass_cache);

  // The engine refused the error page a new web view was to show (it loads the address instead).
  void error_page_refused();

  // One of the program's prompts for this page opened: the page is not reported as hanging while
  // it waits for the user. `close` takes it away unanswered (a reload, a new document); empty for
  // a modal one only the user ends. The id is for prompt_closed(), once the user answered.
  PagePrompts::Id prompt_opened(std::function<void()> close);
  void prompt_closed(PagePrompts::Id id);

 private:
  void completed(wv2::ICoreWebView2NavigationCompletedEventArgs* args);
  void process_failed(wv2::ICoreWebView2ProcessFailedEventArgs* args);
  std::string source() const;
  void apply(const PageStep& step);
  // Whether the web view carried out `step` (a recreated one always does).
  bool carry_out(const PageStep& step);
  // Asks the hanging page for a sign of life: its answer means it responds again.
  void probe();
  void check_unresponsive_later();
  void ask_whether_to_wait();

  Hooks hooks_;
  PageRecovery recovery_;
  ComPtr<wv2::ICoreWebView2> webview_;
  wv2::EventRegistrationToken completed_token_{};
  wv2::EventRegistrationToken failed_token_{};
  wv2::EventRegistrationToken certificate_token_{};
  bool listening_for_certificates_ = false;
  bool prompt_showing_ = false;
};

}  // namespace nib::win32
