/*
 * Checks how the domain and code of a load error are sorted into a PageFailure, or into none. One
 * table drives the test, with a row for each error.
 */
#include "nib/gtk/webkit/webkit_load_errors.h"

#include <gtest/gtest.h>

namespace nib::gtk {
namespace {

TEST(WebkitLoadErrors, EngineErrorsByKind) {
  struct Case {
    const char* domain;
    int code;
    // std::nullopt marks errors that must not count as a page failure, such as a load that was
    // cancelled.
    std::optional<PageFailure> expected;
  };
  // A code means something only together with its domain: 0 is site_not_found from the resolver
  // but no_connection from soup.
  const Case cases[] = {
      {"g-io-error-quark", 39, PageFailure::no_connection},   // connection refused
      {"g-io-error-quark", 44, PageFailure::no_connection},   // connection closed
      {"g-io-error-quark", 24, PageFailure::no_connection},   // timed out
      {"g-io-error-quark", 35, PageFailure::no_connection},   // network unreachable
      {"g-io-error-quark", 28, PageFailure::site_not_found},  // host not found
      {"g-resolver-error-quark", 0, PageFailure::site_not_found},
      {"g-resolver-error-quark", 1, PageFailure::site_not_found},
      {"g-tls-error-quark", 2, PageFailure::secure_connection_failed},  // bad certificate
      {"g-tls-error-quark", 4, PageFailure::secure_connection_failed},  // handshake
      {"WebKitNetworkError", 399, PageFailure::no_connection},
      {"soup-session-error-quark", 0, PageFailure::no_connection},  // unreadable answer
      {"g-io-error-quark", 19, std::nullopt},                       // cancelled
      {"WebKitNetworkError", 302, std::nullopt},                    // cancelled
      {"WebKitPolicyError", 102, std::nullopt},  // interrupted: download, 204 answer
      {"WebKitPolicyError", 100, std::nullopt},
      {"WebKitPluginError", 204, std::nullopt},
      {"WebKitDownloadError", 400, std::nullopt},
  };
  for (const Case& c : cases) {
    // EXPECT_EQ carries on after a mismatch, so the domain and code are printed to tell the rows
    // apart.
    EXPECT_EQ(classify_load_failure(c.domain, c.code), c.expected) << c.domain << " " << c.code;
  }
}

}  // namespace
}  // namespace nib::gtk
