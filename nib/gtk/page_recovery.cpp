#include "nib/gtk/page_recovery.h"

#include <array>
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

PageRecovery::PageRecovery(WebKitWebView* view, std::function<Color()> background)
    : view_(view), background_(std::move(background)) {
  g_signal_connect(view_, "load-failed-with-tls-errors", G_CALLBACK(on_tls_failure), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(on_process_terminated), this);
  g_signal_connect(g_network_monitor_get_default(), "network-changed",
                   G_CALLBACK(on_network_changed), this);
}

PageRecovery::~PageRecovery() {
  g_signal_handlers_disconnect_by_data(g_network_monitor_get_default(), this);
  g_signal_handlers_disconnect_by_data(view_, this);
}

bool PageRecovery::load_failed(const char* address, const GError* error) {
  const auto failure = classify_load_failure(g_quark_to_string(error->domain), error->code);
  const auto retry = retry_address(address != nullptr ? address : "");
  if (!failure || !retry) {
    return false;
  }
  show(*failure, *retry, error->message != nullptr ? error->message : "");
  return true;
}

void PageRecovery::committed() {
  // The first commit after show() is the error page's own; any later one leaves it.
  showing_error_ = std::exchange(error_page_loading_, false);
}

void PageRecovery::reload(bool bypass_cache) {
  if (showing_error_) {
    retry_now();
  } else if (bypass_cache) {
    webkit_web_view_reload_bypass_cache(view_);
  } else {
    webkit_web_view_reload(view_);
  }
}

void PageRecovery::show(PageFailure failure, std::string address, std::string detail) {
  shown_ = {failure, std::move(address), std::move(detail), background_()};
  showing_error_ = true;
  error_page_loading_ = true;
  error_waits_for_server_ =
      failure == PageFailure::no_connection || failure == PageFailure::site_not_found;
  const std::string html = error_page_html(shown_);
  const std::string page_address(kErrorPageAddress);
  // The page's own address is the private one; its history entry is the address that failed,
  // so going back or forward to it loads that address again rather than the error page.
  webkit_web_view_load_alternate_html(view_, html.c_str(), shown_.address.c_str(),
                                      page_address.c_str());
}

void PageRecovery::retry_now() {
  const std::string script(kErrorPageRetryScript);
  webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()),
                                      nullptr, nullptr, nullptr, nullptr, nullptr);
}

gboolean PageRecovery::on_tls_failure(WebKitWebView* /*view*/, gchar* address,
                                      GTlsCertificate* /*certificate*/, GTlsCertificateFlags errors,
                                      gpointer self) {
  auto* recovery = static_cast<PageRecovery*>(self);
  const auto retry = retry_address(address != nullptr ? address : "");
  if (!retry) {
    return FALSE;
  }
  // No exception for the certificate is ever offered or made.
  recovery->show(PageFailure::secure_connection_failed, *retry, certificate_faults(errors));
  return TRUE;
}

void PageRecovery::on_process_terminated(WebKitWebView* /*view*/,
                                         WebKitWebProcessTerminationReason reason, gpointer self) {
  auto* recovery = static_cast<PageRecovery*>(self);
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) {
    return;  // ended on purpose
  }
  if (recovery->showing_error_) {
    // The error page itself lost its process: show it again in a fresh one.
    recovery->show(recovery->shown_.failure, recovery->shown_.address, recovery->shown_.detail);
    return;
  }
  const std::string address = current_address(recovery->view_);
  const auto action = recovery->restarts_.process_ended(WebProcessRestarts::Clock::now());
  if (action == WebProcessEndAction::reload || address.empty()) {
    webkit_web_view_reload(recovery->view_);  // a fresh process, the page the user was on
    return;
  }
  recovery->show(PageFailure::page_crashed, address,
                 reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT
                     ? "the page's process ran out of memory"
                     : "the page's process ended unexpectedly");
}

void PageRecovery::on_network_changed(GNetworkMonitor* /*monitor*/, gboolean available,
                                      gpointer self) {
  auto* recovery = static_cast<PageRecovery*>(self);
  if (available != FALSE && recovery->showing_error_ && recovery->error_waits_for_server_) {
    recovery->retry_now();
  }
}

}  // namespace nib::gtk
