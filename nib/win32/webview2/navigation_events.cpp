#include "nib/win32/webview2/navigation_events.h"

#include <utility>

#include "nib/browsing/error_page.h"
#include "nib/win32/system/utf16.h"
#include "nib/win32/webview2/co_task_text.h"
#include "nib/win32/webview2/com_object.h"
#include "nib/win32/webview2/engine_reports.h"

namespace nib::win32 {

using namespace wv2;

namespace {

// The engine's web error status in plain words, for the error page's small print.
std::string failure_detail(int status) {
  switch (status) {
    case 1:
      return "the certificate belongs to another site";
    case 2:
      return "the certificate has expired";
    case 3:
      return "the client certificate contains errors";
    case 4:
      return "the certificate has been revoked";
    case 5:
      return "the certificate is not valid";
    case 6:
      return "the server is unreachable";
    case 7:
      return "the connection timed out";
    case 8:
      return "the server's answer was not valid";
    case 10:
      return "the connection was reset";
    case 11:
      return "the network connection was lost";
    case 12:
      return "no connection could be made";
    case 13:
      return "the host name could not be resolved";
    case 15:
      return "a redirect failed";
    default:
      return "error " + std::to_string(status);
  }
}

}  // namespace

NavigationEvents::NavigationEvents(Hooks hooks)
    : hooks_(std::move(hooks)), recovery_(hooks_.background) {}

HRESULT NavigationEvents::listen(ComPtr<ICoreWebView2> webview, std::string& failed) {
  webview_ = std::move(webview);
  const std::weak_ptr<NavigationEvents> weak = weak_from_this();
  EventRegistrationToken token{};
  HRESULT result = webview_->add_NavigationCompleted(
      handler<ICoreWebView2NavigationCompletedEventHandler, ICoreWebView2*,
              ICoreWebView2NavigationCompletedEventArgs*>(
          [weak](ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs* args) {
            if (auto held = weak.lock()) {
              held->completed(args);
            }
            return S_OK;
          })
          .get(),
      &token);
  if (FAILED(result)) {
    failed = "could not listen for completed navigations";
    return result;
  }
  result = webview_->add_ProcessFailed(
      handler<ICoreWebView2ProcessFailedEventHandler, ICoreWebView2*,
              ICoreWebView2ProcessFailedEventArgs*>([weak](
                                                        ICoreWebView2*,
                                                        ICoreWebView2ProcessFailedEventArgs* args) {
        if (auto held = weak.lock()) {
          held->process_failed(args);
        }
        return S_OK;
      }).get(),
      &token);
  if (FAILED(result)) {
    failed = "could not listen for failed processes";
    return result;
  }
  // Runtimes before the certificate-error event show their own page for a bad certificate; the
  // failed navigation then shows ours over it.
  auto certificates = webview_.as<ICoreWebView2_14>();
  if (!certificates) {
    return S_OK;
  }
  // Every certificate error is refused: no exception is made, for a page or a part of it.
  result = certificates->add_ServerCertificateErrorDetected(
      handler<ICoreWebView2ServerCertificateErrorDetectedEventHandler, ICoreWebView2*,
              ICoreWebView2ServerCertificateErrorDetectedEventArgs*>(
          [](ICoreWebView2*, ICoreWebView2ServerCertificateErrorDetectedEventArgs* args) {
            if (args != nullptr) {
              args->put_Action(COREWEBVIEW2_SERVER_CERTIFICATE_ERROR_ACTION_CANCEL);
            }
            return S_OK;
          })
          .get(),
      &token);
  if (FAILED(result)) {
    failed = "could not listen for certificate errors";
  }
  return result;
}

void NavigationEvents::reload(bool bypass_cache) {
  apply(recovery_.reload_requested(bypass_cache));
}

void NavigationEvents::completed(ICoreWebView2NavigationCompletedEventArgs* args) {
  if (hooks_.navigation_completed) {
    hooks_.navigation_completed();
  }
  BOOL success = TRUE;
  if (args == nullptr || FAILED(args->get_IsSuccess(&success)) || success != FALSE) {
    recovery_.committed();
    return;
  }
  auto status = static_cast<COREWEBVIEW2_WEB_ERROR_STATUS>(0);
  args->get_WebErrorStatus(&status);
  int http_status = 0;
  if (auto answered = ComPtr<ICoreWebView2NavigationCompletedEventArgs>::share(args)
                          .as<ICoreWebView2NavigationCompletedEventArgs2>()) {
    answered->get_HttpStatusCode(&http_status);
  }
  const int code = static_cast<int>(status);
  apply(recovery_.load_failed(classify_webview2_failure(code, http_status), source(),
                              failure_detail(code)));
}

void NavigationEvents::process_failed(ICoreWebView2ProcessFailedEventArgs* args) {
  auto kind = static_cast<COREWEBVIEW2_PROCESS_FAILED_KIND>(1);
  auto reason = static_cast<COREWEBVIEW2_PROCESS_FAILED_REASON>(0);
  if (args != nullptr) {
    args->get_ProcessFailedKind(&kind);
    if (auto detailed = ComPtr<ICoreWebView2ProcessFailedEventArgs>::share(args)
                            .as<ICoreWebView2ProcessFailedEventArgs2>()) {
      detailed->get_Reason(&reason);
    }
  }
  const ProcessEnd end = webview2_process_end(static_cast<int>(kind), static_cast<int>(reason));
  apply(recovery_.process_ended(end, source(), WebProcessRestarts::Clock::now()));
}

std::string NavigationEvents::source() const {
  LPWSTR address = nullptr;
  if (!webview_ || FAILED(webview_->get_Source(&address))) {
    return {};
  }
  return to_utf8(take_co_task_text(address));
}

void NavigationEvents::apply(const PageStep& step) {
  switch (step.action) {
    case PageAction::show_error_page:
      webview_->NavigateToString(to_utf16(step.html).c_str());
      break;
    case PageAction::retry_error_page:
      webview_->ExecuteScript(to_utf16(kErrorPageRetryScript).c_str(), nullptr);
      break;
    case PageAction::reload:
      webview_->Reload();
      break;
    case PageAction::reload_bypassing_cache:
      // The engine's own reload has no way past the cache; its protocol method has.
      webview_->CallDevToolsProtocolMethod(L"Page.reload", L"{\"ignoreCache\":true}", nullptr);
      break;
    case PageAction::recreate_view:
      if (hooks_.recreate) {
        hooks_.recreate(step.address);
      }
      break;
    case PageAction::nothing:
      break;
  }
}

}  // namespace nib::win32
