/*
 * Answers the engine's requests for new windows by asking the host and connecting the window it
 * makes to the request. The facts and window features are read from the arguments first, then the
 * host decides. If it returns a window with a web view of this engine, that view receives the
 * arguments, the deferral and the features and finishes the request later. In all other cases the
 * request is marked handled at once, so that the engine opens nothing.
 */
#include "nib/win32/webview2/related_views.h"

#include <utility>

#include "nib/win32/webview2/com_object.h"
#include "nib/win32/webview2/com_ptr.h"
#include "nib/win32/webview2/new_window_facts.h"
#include "nib/win32/webview2/webview2_webview.h"

namespace nib::win32 {

using namespace wv2;

namespace {

// What window.open asked of its window, in the page's (logical) pixels; nothing for a link.
RequestedFrame window_features(ICoreWebView2NewWindowRequestedEventArgs& args) {
  RequestedFrame frame;
  ComPtr<ICoreWebView2WindowFeatures> features;
  if (FAILED(args.get_WindowFeatures(features.put())) || !features) {
    return frame;
  }
  BOOL has = FALSE;
  UINT32 first = 0;
  UINT32 second = 0;
  // A position counts only if both coordinates could be read, and the size below likewise;
  // otherwise the frame keeps its defaults.
  if (SUCCEEDED(features->get_HasPosition(&has)) && has != FALSE &&
      SUCCEEDED(features->get_Left(&first)) && SUCCEEDED(features->get_Top(&second))) {
    frame.x = static_cast<int>(first);
    frame.y = static_cast<int>(second);
  }
  if (SUCCEEDED(features->get_HasSize(&has)) && has != FALSE &&
      SUCCEEDED(features->get_Width(&first)) && SUCCEEDED(features->get_Height(&second))) {
    frame.width = static_cast<int>(first);
    frame.height = static_cast<int>(second);
  }
  return frame;
}

HRESULT answer_request(ICoreWebView2* opener, ICoreWebView2NewWindowRequestedEventArgs* args,
                       PlatformHost& host, const std::string& window_label) {
  if (args == nullptr) {
    return S_OK;
  }
  // The framework counts the opener's depth from its registry.
  const NewWindowRequest request = new_window_facts(opener, *args, 0);
  const RequestedFrame features = window_features(*args);
  ComPtr<ICoreWebView2Deferral> deferral;
  const auto answer = host.answer_new_window(window_label, request);
  // Null both when the host made no window and when the window's web view is of another kind.
  auto* related = answer.window != nullptr
                      ? dynamic_cast<Webview2Webview*>(&answer.window->webview())
                      : nullptr;
  if (related == nullptr || FAILED(args->GetDeferral(deferral.put())) || !deferral) {
    args->put_Handled(TRUE);  // no window of the engine's own
    if (answer.window != nullptr) {
      // The host has already made this window, but the request cannot be connected to it, so it
      // would stay open with nothing to show.
      answer.window->close_now();
    }
    return S_OK;
  }
  // The arguments are shared because they are used after this callback returns. The deferral is
  // moved, so completing it is now up to the related view.
  related->answer_new_window_request(ComPtr<ICoreWebView2NewWindowRequestedEventArgs>::share(args),
                                     std::move(deferral), features);
  return S_OK;
}

}  // namespace

// The host is captured by reference and must outlive the handler; the label is the handler's own
// copy.
HRESULT listen_for_new_windows(ICoreWebView2& webview, PlatformHost& host, std::string window_label,
                               EventRegistrationToken* token) {
  return webview.add_NewWindowRequested(
      handler<ICoreWebView2NewWindowRequestedEventHandler, ICoreWebView2*,
              ICoreWebView2NewWindowRequestedEventArgs*>(
          [&host, label = std::move(window_label)](ICoreWebView2* opener,
                                                   ICoreWebView2NewWindowRequestedEventArgs* args) {
            return answer_request(opener, args, host, label);
          })
          .get(),
      token);
}

}  // namespace nib::win32
