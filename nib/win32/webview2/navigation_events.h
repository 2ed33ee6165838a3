#pragma once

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
    // The browser process ended: a new web view loading `address` (where the user was).
    std::function<void(const std::string& address)> recreate;
  };

  explicit NavigationEvents(Hooks hooks);

  // Listens to `webview`'s events (again after a recreation). On a failure, `failed` names what
  // could not be registered and the engine's result is returned.
  HRESULT listen(ComPtr<wv2::ICoreWebView2> webview, std::string& failed);

  // Reload (F5): the error page retries its address; any other page reloads.
  void reload(bool bypass_cache);

 private:
  void completed(wv2::ICoreWebView2NavigationCompletedEventArgs* args);
  void process_failed(wv2::ICoreWebView2ProcessFailedEventArgs* args);
  std::string source() const;
  void apply(const PageStep& step);

  Hooks hooks_;
  PageRecovery recovery_;
  ComPtr<wv2::ICoreWebView2> webview_;
};

}  // namespace nib::win32
