#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nib {

// Why a page could not be shown, in the words the error page uses. Each backend turns its
// engine's error codes into these kinds (nib/gtk/webkit/webkit_load_errors.h,
// nib/win32/webview2/engine_reports.h).
enum class PageFailure {
  no_connection,             // refused, reset, closed, timed out, network unreachable
  site_not_found,            // the host name does not resolve
  secure_connection_failed,  // certificate or TLS handshake failure
  page_crashed,              // the web content process ended again and again
};

// The address Retry loads after a failed load of `failed_address`: that same address when it is
// a web address (http or https), else nothing (there is nothing to retry).
std::optional<std::string> retry_address(std::string_view failed_address);

}  // namespace nib
