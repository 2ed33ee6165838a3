#include "nib/win32/webview2/frame_guard.h"

#include <functional>
#include <string>
#include <utility>

#include "nib/browsing/file_drop.h"
#include "nib/shell/private_origin.h"
#include "nib/shell/top_navigation.h"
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
        // A frame of another scheme (tel:, ms-settings:, an app's own) never reaches the
        // engine's external-launch prompt either.
        return frame_may_load(address, top_address) &&
               (is_document_scheme(address) || address_owner(address).host != OwnHost::none);
      }).get(),
      &token);
}

HRESULT guard_top_navigations(ICoreWebView2& webview, PlatformHost& host,
                              OwnNavigation programs_own) {
  EventRegistrationToken token{};
  auto handler = ComPtr<ICoreWebView2NavigationStartingEventHandler>::adopt(
      new FunctionHandler<ICoreWebView2NavigationStartingEventHandler, ICoreWebView2*,
                          ICoreWebView2NavigationStartingEventArgs*>(
          [&host, programs_own = std::move(programs_own)](
              ICoreWebView2* sender, ICoreWebView2NavigationStartingEventArgs* args) {
            if (args == nullptr) {
              return S_OK;
            }
            LPWSTR uri = nullptr;
            LPWSTR top = nullptr;
            TopNavigationRequest request;
            // An address that cannot be read cannot be judged: it does not load.
            request.address = SUCCEEDED(args->get_Uri(&uri)) ? to_utf8(take_co_task_text(uri)) : "";
            request.top_address = sender != nullptr && SUCCEEDED(sender->get_Source(&top))
                                      ? to_utf8(take_co_task_text(top))
                                      : "";
            BOOL gesture = FALSE;
            request.user_gesture =
                SUCCEEDED(args->get_IsUserInitiated(&gesture)) && gesture != FALSE;
            // A file dropped where the page does not take it is not opened in the app's place.
            if (request.address.empty() || refuse_top_level_navigation(request.address)) {
              args->put_Cancel(TRUE);
              return S_OK;
            }
            request.programs_own = programs_own(request.address);
            // Other schemes never reach the engine's own external-launch prompt: a mail or phone
            // link has gone to the system's handler, and the page stays as it is.
            if (host.answer_top_navigation(request) != TopNavigation::load) {
              args->put_Cancel(TRUE);
            }
            return S_OK;
          }));
  return webview.add_NavigationStarting(handler.get(), &token);
}

}  // namespace nib::win32
