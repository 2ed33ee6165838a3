#include "nib/win32/webview2/frame_guard.h"

#include <functional>
#include <string>
#include <utility>

#include "nib/browsing/file_drop.h"
#include "nib/shell/private_origin.h"
#include "nib/win32/system/utf16.h"
#include "nib/win32/webview2/co_task_text.h"
#include "nib/win32/webview2/com_object.h"
#include "nib/win32/webview2/com_ptr.h"

namespace nib::win32 {

using namespace wv2;

namespace {

using Decide = std::function<bool(const std::string& address, const std::string& top_address)>;

// A NavigationStarting handler that cancels what `allowed` refuses, given the address and the
// top document's address as the navigation starts.
ComPtr<ICoreWebView2NavigationStartingEventHandler> guard(Decide allowed) {
  return ComPtr<ICoreWebView2NavigationStartingEventHandler>::adopt(
      new FunctionHandler<ICoreWebView2NavigationStartingEventHandler, ICoreWebView2*,
                          ICoreWebView2NavigationStartingEventArgs*>(
          [allowed = std::move(allowed)](ICoreWebView2* sender,
                                         ICoreWebView2NavigationStartingEventArgs* args) {
            if (args == nullptr) {
              return S_OK;
            }
            LPWSTR uri = nullptr;
            LPWSTR top = nullptr;
            // An address that cannot be read cannot be judged: it does not load.
            const std::string address =
                SUCCEEDED(args->get_Uri(&uri)) ? to_utf8(take_co_task_text(uri)) : "";
            const std::string top_address = sender != nullptr && SUCCEEDED(sender->get_Source(&top))
                                                ? to_utf8(take_co_task_text(top))
                                                : "";
            if (address.empty() || !allowed(address, top_address)) {
              args->put_Cancel(TRUE);
            }
            return S_OK;
          }));
}

}  // namespace

HRESULT guard_frames(ICoreWebView2& webview) {
  EventRegistrationToken token{};
  return webview.add_FrameNavigationStarting(
      guard([](const std::string& address, const std::string& top_address) {
        return frame_may_load(address, top_address);
      }).get(),
      &token);
}

HRESULT guard_top_navigations(ICoreWebView2& webview, OwnNavigation programs_own) {
  EventRegistrationToken token{};
  return webview.add_NavigationStarting(
      guard([programs_own = std::move(programs_own)](const std::string& address,
                                                     const std::string& top_address) {
        // A file dropped where the page does not take it is not opened in the app's place.
        if (refuse_top_level_navigation(address)) {
          return false;
        }
        return top_navigation_allowed(address, top_address, programs_own(address));
      }).get(),
      &token);
}

}  // namespace nib::win32
