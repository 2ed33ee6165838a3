#include "nib/win32/webview2/navigation_events.h"

#include <utility>

#include "nib/browsing/error_page.h"
#include "nib/text/catalogue.h"
#include "nib/win32/system/utf16.h"
#include "nib/win32/webview2/co_task_text.h"
#include "nib/win32/webview2/com_object.h"
#include "nib/win32/webview2/engine_reports.h"
#include "nib/win32/webview2/unresponsive_prompt.h"
#include "nib/win32/win32_platform.h"

namespace nib::win32 {

using namespace wv2;

namespace {

// The engine's web error status in plain words, for the error page's small print.
std::string failure_detail(int status) {
  using texts::Key;
  const auto words = [](Key key) { return std::string(texts::word(key)); };
  switch (status) {
    case 1:
      return words(Key::detail_certificate_other_site);
    case 2:
      return words(Key::detail_certificate_expired);
    case 3:
      return words(Key::detail_client_certificate);
    case 4:
      return words(Key::detail_certificate_revoked);
    case 5:
      return words(Key::detail_certificate_not_valid);
    case 6:
      return words(Key::detail_server_unreachable);
    case 7:
      return words(Key::detail_timed_out);
    case 8:
      return words(Key::detail_invalid_answer);
    case 10:
      return words(Key::detail_connection_reset);
    case 11:
      return words(Key::detail_connection_lost);
    case 12:
      return words(Key::detail_no_connection);
    case 13:
      return words(Key::detail_host_not_resolved);
    case 15:
      return words(Key::detail_redirect_failed);
    default:
      return texts::word(Key::detail_error_code, {{"code", std::to_string(status)}});
  }
}

}  // namespace

// recovery_ takes its callback from hooks_, not from the parameter, which has been moved from by
// then. This relies on hooks_ being declared before recovery_ in the class.
NavigationEvents::NavigationEvents(Hooks hooks)
    : hooks_(std::move(hooks)), recovery_(hooks_.background) {}

// Needs a non-null web view and an object already owned by a std::shared_ptr: without such an
// owner weak_from_this is empty and the handlers would ignore their events.
HRESULT NavigationEvents::listen(ComPtr<ICoreWebView2> webview, std::string& failed) {
  webview_ = std::move(webview);
  // The token of an earlier web view means nothing to this one, so the flag starts over until
  // registration succeeds.
  listening_for_certificates_ = false;
  // A strong reference in the handlers would form a cycle: this object holds the web view, which
  // holds its handlers.
  const std::weak_ptr<NavigationEvents> weak = weak_from_this();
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
      &completed_token_);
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
      &failed_token_);
  if (FAILED(result)) {
    failed = "could not listen for failed processes";
    return result;
  }
  // Runtimes before the certificate-error event show their own page for a bad certificate; the
  // failed navigation then shows ours over it.
  auto certificates = webview_.as<ICoreWebView2_14>();
  // Lacking the newer interface is no error: the two registrations above are enough for recovery
  // to work.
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
      &certificate_token_);
  if (FAILED(result)) {
    failed = "could not listen for certificate errors";
    return result;
  }
  // Set only after success, so that forget does not pass a token that was never filled in.
  listening_for_certificates_ = true;
  return result;
}

// A second call returns at once. Until the next listen, source gives an empty address and
// carry_out reports steps as done without acting.
void NavigationEvents::forget() {
  if (!webview_) {
    return;
  }
  // A web view whose browser process ended may refuse: it holds its handlers no longer anyway.
  (void)webview_->remove_NavigationCompleted(completed_token_);
  (void)webview_->remove_ProcessFailed(failed_token_);
  if (auto certificates = webview_.as<ICoreWebView2_14>();
      certificates && listening_for_certificates_) {
    (void)certificates->remove_ServerCertificateErrorDetected(certificate_token_);
  }
  listening_for_certificates_ = false;
  webview_.reset();
}

// The choice between retrying and reloading is left to recovery_, which knows whether an error
// page is showing.
void NavigationEvents::reload(bool bypass_cache) {
  apply(recovery_.reload_requested(bypass_cache));
}

void NavigationEvents::error_page_refused() {
  recovery_.error_page_refused();
}

// The hook runs for failed navigations too, and before the outcome is read.
void NavigationEvents::completed(ICoreWebView2NavigationCompletedEventArgs* args) {
  if (hooks_.navigation_completed) {
    hooks_.navigation_completed();
  }
  // Starts as TRUE and is tested together with the call's result, so an outcome that cannot be
  // read counts as a success and does not put an error page over a page that may have loaded.
  BOOL success = TRUE;
  if (args == nullptr || FAILED(args->get_IsSuccess(&success)) || success != FALSE) {
    // Kept while the web view can still say it: after its browser process ends it cannot.
    recovery_.committed(source());
    return;
  }
  // Stays 0, the unknown status, if the engine does not fill it in; without an HTTP answer that
  // classifies as no connection.
  auto status = static_cast<COREWEBVIEW2_WEB_ERROR_STATUS>(0);
  args->get_WebErrorStatus(&status);
  // Stays 0 on runtimes without the newer interface, and the failure is then judged by the web
  // error status alone.
  int http_status = 0;
  if (auto answered = ComPtr<ICoreWebView2NavigationCompletedEventArgs>::share(args)
                          .as<ICoreWebView2NavigationCompletedEventArgs2>()) {
    answered->get_HttpStatusCode(&http_status);
  }
  const int code = static_cast<int>(status);
  // Status 13 without an HTTP answer becomes site_not_found with "the host name could not be
  // resolved". With HTTP status 404 the classification is empty, because the server's own page
  // shows.
  apply(recovery_.load_failed(classify_webview2_failure(code, http_status), source(),
                              failure_detail(code)));
}

void NavigationEvents::process_failed(ICoreWebView2ProcessFailedEventArgs* args) {
  // The starting values, 1 and 0, mean an exited page process with an unexpected reason. Missing
  // arguments are therefore treated as a lost page, not as a helper process that can be ignored.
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
  // The engine reports the hang but this class has no event for its end, so a script is queued
  // whose completion serves as that signal.
  if (end == ProcessEnd::page_process_unresponsive) {
    probe();
  }
  apply(recovery_.process_ended(end, source(), WebProcessRestarts::Clock::now()));
}

// Empty when there is no web view or it cannot name its address. Callers pass that on as it is.
std::string NavigationEvents::source() const {
  LPWSTR address = nullptr;
  if (!webview_ || FAILED(webview_->get_Source(&address))) {
    return {};
  }
  return to_utf8(take_co_task_text(address));
}

void NavigationEvents::apply(const PageStep& step) {
  if (carry_out(step)) {
    return;
  }
  if (step.action == PageAction::show_error_page) {
    // A live web view refused the page itself; one whose browser process ended is recovered
    // when the engine reports that end.
    recovery_.error_page_refused();
    if (hooks_.error_page_refused) {
      hooks_.error_page_refused("could not show the error page");
    }
    return;
  }
  if (hooks_.recreate) {
    // The web view refused what recovers it: a new one in its place does it.
    hooks_.recreate(step.address.empty() ? source() : step.address, step.html);
  }
}

bool NavigationEvents::carry_out(const PageStep& step) {
  if (!webview_) {
    // Reporting success here keeps apply from asking for another web view while one is already on
    // its way.
    return true;  // between a browser-process end and the new web view
  }
  switch (step.action) {
    case PageAction::show_error_page:
      return SUCCEEDED(webview_->NavigateToString(to_utf16(step.html).c_str()));
    case PageAction::retry_error_page:
      // Success means the engine accepted the script, not that the retry loaded: that outcome
      // arrives later through completed.
      return SUCCEEDED(webview_->ExecuteScript(
          to_utf16(kErrorPageRetryScript).c_str(),
          handler<ICoreWebView2ExecuteScriptCompletedHandler, HRESULT, LPCWSTR>([](HRESULT,
                                                                                   LPCWSTR) {
            return S_OK;
          }).get()));
    case PageAction::reload:
      return SUCCEEDED(webview_->Reload());
    case PageAction::reload_bypassing_cache:
      // The engine's own reload has no way past the cache; its protocol method has.
      return SUCCEEDED(webview_->CallDevToolsProtocolMethod(
          L"Page.reload", L"{\"ignoreCache\":true}",
          handler<ICoreWebView2CallDevToolsProtocolMethodCompletedHandler, HRESULT, LPCWSTR>(
              [](HRESULT, LPCWSTR) { return S_OK; })
              .get()));
    case PageAction::recreate_view:
      if (hooks_.recreate) {
        hooks_.recreate(step.address, step.html);
      }
      // True even without a hook, since apply has no other way to recreate the view either.
      return true;
    case PageAction::watch_unresponsive:
      check_unresponsive_later();
      return true;
    case PageAction::ask_whether_to_wait:
      ask_whether_to_wait();
      return true;
    case PageAction::nothing:
      return true;
  }
  // Reached only by a value outside the listed actions, which counts as done.
  return true;
}

PagePrompts::Id NavigationEvents::prompt_opened(std::function<void()> close) {
  return recovery_.prompt_opened(std::move(close));  // a question showing closes itself then
}

void NavigationEvents::prompt_closed(PagePrompts::Id id) {
  // This engine says nothing of the page now; it reports a page that still hangs again.
  apply(recovery_.prompt_closed(id, true, WebProcessRestarts::Clock::now()));
}

void NavigationEvents::probe() {
  const std::weak_ptr<NavigationEvents> weak = weak_from_this();
  // A hanging page runs no script: the answer comes once it responds again.
  (void)webview_->ExecuteScript(
      L"0", handler<ICoreWebView2ExecuteScriptCompletedHandler, HRESULT, LPCWSTR>([weak](HRESULT,
                                                                                         LPCWSTR) {
              // The script's result and error code are ignored: that it completed at all is the
              // answer.
              if (auto held = weak.lock()) {
                held->recovery_.page_responsive();
              }
              return S_OK;
            }).get());
}

// The timer is not cancelled when the page recovers. The state is asked again when it fires, and a
// page that has answered the probe by then causes no step.
void NavigationEvents::check_unresponsive_later() {
  const std::weak_ptr<NavigationEvents> weak = weak_from_this();
  run_on_loop_after(std::chrono::milliseconds(kUnresponsivePromptDelay), [weak] {
    auto held = weak.lock();
    if (held && held->recovery_.page_hangs()) {
      held->apply(held->recovery_.page_unresponsive(WebProcessRestarts::Clock::now()));
    }
  });
}

void NavigationEvents::ask_whether_to_wait() {
  if (prompt_showing_) {
    return;
  }
  // Set before the work is queued, not when the dialog opens, so a second request in between does
  // not queue a second dialog.
  prompt_showing_ = true;
  const std::weak_ptr<NavigationEvents> weak = weak_from_this();
  // Not from inside the engine's event: the dialog runs a message loop of its own.
  run_on_loop_after(std::chrono::milliseconds(0), [weak] {
    // This strong reference lasts through the dialog, whose message loop may run code that drops
    // the other owners.
    auto held = weak.lock();
    if (!held) {
      return;
    }
    // The callback tells the dialog whether the question still stands: it turns false once
    // recovery_ no longer asks or this object is gone.
    const auto answer =
        win32::ask_whether_to_wait(held->hooks_.window, held->hooks_.product_name, [weak] {
          auto asked = weak.lock();
          return asked && asked->recovery_.asking_whether_to_wait();
        });
    // Cleared before the answer is applied, so that a following step which asks again is not
    // dropped.
    held->prompt_showing_ = false;
    // Without an answer no step is taken.
    if (answer) {
      held->apply(held->recovery_.unresponsive_answered(*answer, WebProcessRestarts::Clock::now()));
    }
  });
}

}  // namespace nib::win32
