#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nib {

// Why a page could not be shown, in the words the error page uses.
enum class PageFailure {
  no_connection,             // refused, reset, closed, timed out, network unreachable
  site_not_found,            // the host name does not resolve
  secure_connection_failed,  // certificate or TLS handshake failure
  page_crashed,              // the web content process ended again and again
};

// The failure kind of a main-frame load that ended with the engine's error `domain` (the error
// quark's name, e.g. "g-io-error-quark", "WebKitNetworkError") and `code`. Nothing for loads the
// page itself ended or turned into something else: a cancelled load, a navigation the policy
// stopped (a download, a "204 No Content" answer), a content type handed to a plugin.
std::optional<PageFailure> classify_load_failure(std::string_view domain, int code);

// The address Retry loads after a failed load of `failed_address`: that same address when it is
// a web address (http or https), else nothing (there is nothing to retry).
std::optional<std::string> retry_address(std::string_view failed_address);

}  // namespace nib
