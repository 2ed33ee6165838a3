/*
 * Translates the numbers WebView2 reports for failed navigations and ended processes into the
 * framework's own kinds. Both functions are pure: they keep no state, call nothing in the engine
 * and accept any integer, since each switch has a default for values it does not list. The local
 * enums mirror the engine's declarations by position, so an enumerator inserted or moved would
 * silently shift the meaning of the ones after it.
 */
#include "nib/win32/webview2/engine_reports.h"

namespace nib::win32 {

std::optional<PageFailure> classify_webview2_failure(int status, int http_status) {
  if (http_status != 0) {
    return std::nullopt;  // the server answered; its own page shows
  }
  // COREWEBVIEW2_WEB_ERROR_STATUS, in the order the engine declares it.
  enum : int {
    // Counting starts at 0, so timeout is 7, connection_aborted 9 and host_name_not_resolved 13.
    unknown,
    certificate_common_name_is_incorrect,
    certificate_expired,
    client_certificate_contains_errors,
    certificate_revoked,
    certificate_is_invalid,
    server_unreachable,
    timeout,
    error_http_invalid_server_response,
    connection_aborted,
    connection_reset,
    disconnected,
    cannot_connect,
    host_name_not_resolved,
    operation_canceled,
    redirect_failed,
    unexpected_error,
    valid_authentication_credentials_required,
    valid_proxy_authentication_required,
  };
  switch (status) {
    case certificate_common_name_is_incorrect:
    case certificate_expired:
    case client_certificate_contains_errors:
    case certificate_revoked:
    case certificate_is_invalid:
      return PageFailure::secure_connection_failed;
    case host_name_not_resolved:
      return PageFailure::site_not_found;
    case connection_aborted:  // a download, a handled new-window request, window.stop()
    case operation_canceled:
    case valid_authentication_credentials_required:
    case valid_proxy_authentication_required:
      return std::nullopt;
    // Timeouts, resets, failed redirects, unknown and numbers added later all end here, so an
    // unfamiliar failure still gets an error page.
    default:
      return PageFailure::no_connection;
  }
}

ProcessEnd webview2_process_end(int kind, int reason) {
  // COREWEBVIEW2_PROCESS_FAILED_KIND and _REASON, in the order the engine declares them.
  enum : int { browser_exited, render_exited, render_unresponsive };
  enum : int { unexpected, unresponsive, terminated, crashed, launch_failed, out_of_memory };
  switch (kind) {
    case browser_exited:
      return ProcessEnd::browser_process_ended;
    case render_exited:
      // The reason matters for an exited page process alone: kind 1 with reason 5 is out of
      // memory, kind 1 with any other reason a plain end.
      return reason == out_of_memory ? ProcessEnd::page_process_out_of_memory
                                     : ProcessEnd::page_process_ended;
    case render_unresponsive:
      return ProcessEnd::page_process_unresponsive;
    default:
      return ProcessEnd::helper_process_ended;
  }
}

}  // namespace nib::win32
