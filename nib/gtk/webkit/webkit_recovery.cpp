#include "nib/gtk/webkit/webkit_recovery.h"

#include <array>
#include <string>
#include <utility>

namespace nib::gtk {
namespace {

// Plain words for the certificate's faults (the engine's detail for a TLS failure).
std::string certificate_faults(GTlsCertificateFlags errors) {
  static constexpr std::array<std::pair<GTlsCertificateFlags, const char*>, 7> kFaults{{
      {G_TLS_CERTIFICATE_UNKNOWN_CA, "the certificate is not issued by a trusted authority"},
      {G_TLS_CERTIFICATE_BAD_IDENTITY, "the certificate belongs to another site"},
      {G_TLS_CERTIFICATE_NOT_ACTIVATED, "the certificate is not valid yet"},
      {G_TLS_CERTIFICATE_EXPIRED, "the certificate has expired"},
      {G_TLS_CERTIFICATE_REVOKED, "the certificate has been revoked"},
      {G_TLS_CERTIFICATE_INSECURE, "the certificate uses an insecure algorithm"},
      {G_TLS_CERTIFICATE_GENERIC_ERROR, "the certificate could not be checked"},
  }};
  std::string detail;
  for (const auto& [flag, words] : kFaults) {
    if ((errors & flag) != 0) {
      detail += detail.empty() ? "" : "; ";
      detail += words;
    }
  }
  return detail.empty() ? std::string("the secure connection failed") : detail;
}

std::string current_address(WebKitWebView* view) {
  const char* address = webkit_web_view_get_uri(view);
  return address != nullptr ? address : "";
}

}  // namespace

WebkitRecovery::WebkitRecovery(WebKitWebView* view, std::function<Color()> background)
    : view_(view), recovery_(std::move(background)) {
  g_signal_connect(view_, "load-failed-with-tls-errors", G_CALLBACK(on_tls_failure), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(on_process_terminated), this);
  g_signal_connect(g_network_monitor_get_default(), "network-changed",
                   G_CALLBACK(on_network_changed), this);
}

WebkitRecovery::~WebkitRecovery() {
  g_signal_handlers_disconnect_by_data(g_network_monitor_get_default(), this);
  g_signal_handlers_disconnect_by_data(view_, this);
}

bool WebkitRecovery::load_failed(const char* address, const GError* error) {
  return apply(recovery_.load_failed(
      classify_load_failure(g_quark_to_string(error->domain), error->code),
      address != nullptr ? address : "", error->message != nullptr ? error->message : ""));
}

void WebkitRecovery::committed() {
  recovery_.committed();
}

void WebkitRecovery::reload(bool bypass_cache) {
  apply(recovery_.reload_requested(bypass_cache));
}

bool WebkitRecovery::apply(const PageStep& step) {
  switch (step.action) {
    case PageAction::show_error_page: {
      // The page's own address is the private one; its history entry is the address that
      // failed, so going back or forward to it loads that address again rather than the error
      // page.
      const std::string page_address(kErrorPageAddress);
      webkit_web_view_load_alternate_html(view_, step.html.c_str(), step.address.c_str(),
                                          page_address.c_str());
      return true;
    }
    case PageAction::retry_error_page: {
      const std::string script(kErrorPageRetryScript);
      webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()),
                                          nullptr, nullptr, nullptr, nullptr, nullptr);
      return true;
    }
    case PageAction::reload:
    case PageAction::recreate_view:  // one process holds every page: a fresh one reloads
      webkit_web_view_reload(view_);
      return true;
    case PageAction::reload_bypassing_cache:
      webkit_web_view_reload_bypass_cache(view_);
      return true;
    case PageAction::nothing:
      break;
  }
  return false;
}

gboolean WebkitRecovery::on_tls_failure(WebKitWebView* /*view*/, gchar* address,
                                        GTlsCertificate* /*certificate*/,
                                        GTlsCertificateFlags errors, gpointer self) {
  auto* recovery = static_cast<WebkitRecovery*>(self);
  // No exception for the certificate is ever offered or made.
  return recovery->apply(recovery->recovery_.certificate_refused(address != nullptr ? address : "",
                                                                 certificate_faults(errors)))
             ? TRUE
             : FALSE;
}

void WebkitRecovery::on_process_terminated(WebKitWebView* /*view*/,
                                           WebKitWebProcessTerminationReason reason,
                                           gpointer self) {
  auto* recovery = static_cast<WebkitRecovery*>(self);
  ProcessEnd end = ProcessEnd::page_process_ended;
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) {
    end = ProcessEnd::ended_on_purpose;
  } else if (reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT) {
    end = ProcessEnd::page_process_out_of_memory;
  }
  recovery->apply(recovery->recovery_.process_ended(end, current_address(recovery->view_),
                                                    WebProcessRestarts::Clock::now()));
}

void WebkitRecovery::on_network_changed(GNetworkMonitor* /*monitor*/, gboolean available,
                                        gpointer self) {
  auto* recovery = static_cast<WebkitRecovery*>(self);
  if (available != FALSE) {
    recovery->apply(recovery->recovery_.network_back());
  }
}

}  // namespace nib::gtk
