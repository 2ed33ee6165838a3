/*
 * Passes keyboard focus from the page to the update bar when the engine reports that Tab or
 * Shift+Tab has left the page's elements.
 */
#include "nib/win32/webview2/tab_out.h"

#include "nib/win32/update/update_bar.h"
#include "nib/win32/webview2/com_object.h"
#include "nib/win32/webview2/com_ptr.h"

namespace nib::win32 {

using namespace wv2;

namespace {

// COREWEBVIEW2_MOVE_FOCUS_REASON: Tab (NEXT) and Shift+Tab (PREVIOUS).
constexpr std::int32_t kNext = 1;
constexpr std::int32_t kPrevious = 2;

}  // namespace

HRESULT listen_for_tab_out(ICoreWebView2Controller& controller, HWND window) {
  EventRegistrationToken token{};
  return controller.add_MoveFocusRequested(
      handler<ICoreWebView2MoveFocusRequestedEventHandler, ICoreWebView2Controller*,
              ICoreWebView2MoveFocusRequestedEventArgs*>(
          [window](ICoreWebView2Controller*, ICoreWebView2MoveFocusRequestedEventArgs* args) {
            COREWEBVIEW2_MOVE_FOCUS_REASON reason{};
            if (args == nullptr || FAILED(args->get_Reason(&reason))) {
              return S_OK;
            }
            const auto kind = static_cast<std::int32_t>(reason);
            // Any other reason for moving focus never reaches the bar. The second argument is true
            // for Shift+Tab, that is, for moving backwards. The request is marked handled only if
            // the bar took the focus, or else focus would stay stuck in the page.
            if ((kind == kNext || kind == kPrevious) &&
                focus_update_bar(window, kind == kPrevious)) {
              args->put_Handled(TRUE);
            }
            return S_OK;
          })
          .get(),
      &token);
}

}  // namespace nib::win32
