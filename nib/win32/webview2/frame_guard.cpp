#include "nib/win32/webview2/frame_guard.h"

#include <functional>
#include <string>

#include "nib/shell/channel_call.h"
#include "nib/shell/private_origin.h"
#include "nib/win32/system/utf16.h"
#include "nib/win32/webview2/co_task_text.h"
#include "nib/win32/webview2/com_object.h"
#include "nib/win32/webview2/com_ptr.h"

namespace nib::win32 {

using namespace wv2;

namespace {

bool on_private_origin(std::string_view address) {
  const std::string origin(kPrivateOrigin);
  return address == origin || address.starts_with(origin + "/");
}

}  // namespace

bool frame_may_load(std::string_view address, std::string_view top_address) {
  const bool private_document =
      on_private_origin(address) || address.starts_with(kChannelAddressPrefix);
  return !private_document || on_private_origin(top_address);
}

HRESULT guard_frames(ICoreWebView2& webview) {
  EventRegistrationToken token{};
  return webview.add_FrameNavigationStarting(
      ComPtr<ICoreWebView2NavigationStartingEventHandler>::adopt(
          new FunctionHandler<ICoreWebView2NavigationStartingEventHandler, ICoreWebView2*,
                              ICoreWebView2NavigationStartingEventArgs*>(
              [](ICoreWebView2* sender, ICoreWebView2NavigationStartingEventArgs* args) {
                LPWSTR uri = nullptr;
                LPWSTR top = nullptr;
                if (sender == nullptr || args == nullptr || FAILED(args->get_Uri(&uri))) {
                  return S_OK;
                }
                const std::string address = to_utf8(take_co_task_text(uri));
                const std::string top_address =
                    SUCCEEDED(sender->get_Source(&top)) ? to_utf8(take_co_task_text(top)) : "";
                if (!frame_may_load(address, top_address)) {
                  args->put_Cancel(TRUE);
                }
                return S_OK;
              }))
          .get(),
      &token);
}

}  // namespace nib::win32
