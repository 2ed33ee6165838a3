#include "nib/gtk/webkit/webkit_load_errors.h"

#include <array>

namespace nib::gtk {
namespace {

// A code of one error domain (GLib's and WebKit's public error enumerations) and its kind.
struct DomainCode {
  std::string_view domain;
  int code;
  std::optional<PageFailure> failure;
};

constexpr std::string_view kGio = "g-io-error-quark";
constexpr std::string_view kResolver = "g-resolver-error-quark";
constexpr std::string_view kTls = "g-tls-error-quark";
constexpr std::string_view kWebkitNetwork = "WebKitNetworkError";
constexpr std::string_view kWebkitPolicy = "WebKitPolicyError";
constexpr std::string_view kWebkitPlugin = "WebKitPluginError";
constexpr std::string_view kWebkitDownload = "WebKitDownloadError";

constexpr int kGioCancelled = 19;      // G_IO_ERROR_CANCELLED
constexpr int kGioHostNotFound = 28;   // G_IO_ERROR_HOST_NOT_FOUND
constexpr int kWebkitCancelled = 302;  // WEBKIT_NETWORK_ERROR_CANCELLED

// Codes of the network domains whose kind differs from what their domain says.
constexpr std::array kExceptions{
    DomainCode{kGio, kGioHostNotFound, PageFailure::site_not_found},
    DomainCode{kGio, kGioCancelled, std::nullopt},
    DomainCode{kWebkitNetwork, kWebkitCancelled, std::nullopt},
};

}  // namespace

std::optional<PageFailure> classify_load_failure(std::string_view domain, int code) {
  for (const DomainCode& exception : kExceptions) {
    if (exception.domain == domain && exception.code == code) {
      return exception.failure;
    }
  }
  if (domain == kWebkitPolicy || domain == kWebkitPlugin || domain == kWebkitDownload) {
    return std::nullopt;
  }
  if (domain == kResolver) {
    return PageFailure::site_not_found;
  }
  if (domain == kTls) {
    return PageFailure::secure_connection_failed;
  }
  // The rest of GIO's, the HTTP library's and the engine's network errors mean the server was
  // not reached or did not answer: refused, reset, closed, unreachable, timed out, unreadable.
  return PageFailure::no_connection;
}

}  // namespace nib::gtk
