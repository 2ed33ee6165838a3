#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "nib/browsing/load_failure.h"
#include "nib/core/window_definition.h"

namespace nib {

// The address the error page is shown under: on the application-private origin, so that it is
// one of the application's own pages and no remote page can load or frame it.
inline constexpr std::string_view kErrorPageAddress = "nib://localhost/.nib/error";

// The most of the failed address the error page carries, in bytes, in its small print and as
// its Retry target alike: the page stays far below what an engine takes as a page (WebView2's
// NavigateToString refuses more than 2 MB), however long the address.
inline constexpr std::size_t kErrorPageAddressLimit = 2048;

// What the error page names of `address` in its small print: all of it when it fits in
// kErrorPageAddressLimit, else its first bytes (whole UTF-8 characters) and "…".
std::string error_page_shown_address(std::string_view address);

// Where the error page's Retry leads: `address` when it fits in kErrorPageAddressLimit, else the
// start of its site (scheme, host and port, without user information) with the path "/", or
// nothing (Retry then does nothing) when even that does not fit.
std::string error_page_retry_address(std::string_view address);

// What the error page says and where its Retry button leads.
struct ErrorPage {
  PageFailure failure = PageFailure::no_connection;
  std::string address;  // the page that could not be shown (small print; Retry loads it, or its
                        // site when it is too long to carry: error_page_retry_address)
  std::string detail;   // the engine's own error text (small print)
  Color background;     // the start page's colour in the current colour scheme
};

// The whole error page: a heading and one sentence in plain words, the address and detail in
// small print, and a Retry button that replaces the error page with `address` in history (so
// going back never returns to it). While the page shows a connection failure it also retries by
// itself when the engine reports the network back online and, with growing pauses, whenever a
// quiet request to the address is answered. A secure-connection failure is never offered a way
// past the certificate. Every outside text is escaped; scripts and styles are inline only, and
// the page allows nothing else.
std::string error_page_html(const ErrorPage& page);

// `text` with the five HTML-significant characters escaped, fit for element text and quoted
// attribute values.
std::string escape_html(std::string_view text);

// The script that makes the error page retry now (the backend runs it when the system reports
// the network back).
inline constexpr std::string_view kErrorPageRetryScript = "window.nibRetry && window.nibRetry()";

}  // namespace nib
