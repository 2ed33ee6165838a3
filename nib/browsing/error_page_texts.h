/*
 * Maps a failure kind to the heading and explanation shown on the error page. The wording for a
 * local server is tried first, then one entry per failure kind.
 */
#pragma once

#include <string_view>

#include "nib/browsing/load_failure.h"

// The words of the error page, in one place.
namespace nib::texts {

// Views into string literals, which live as long as the program, so a copy may be kept freely.
struct FailureWords {
  std::string_view heading;
  std::string_view explanation;
};

// `local_server`: the address is on this computer or the local network (local_server.h), where
// the internet connection is beside the point.
constexpr FailureWords failure_words(PageFailure failure, bool local_server = false) {
  // Just the two connection failures have local wording; a refused certificate or a crashed page
  // reads the same wherever the server is. The promise to load again by itself belongs to these
  // two kinds, the ones error_page_html() marks as waiting for the server.
  if (local_server &&
      (failure == PageFailure::no_connection || failure == PageFailure::site_not_found)) {
    return {"Server not reachable",
            "The application's server on this computer or the local network is not reachable. "
            "Make sure it is running; the page loads again by itself as soon as it answers."};
  }
  switch (failure) {
    case PageFailure::no_connection:
      return {"No connection",
              "The application's server could not be reached. Check your internet connection; "
              "the page loads again by itself as soon as the server answers."};
    case PageFailure::site_not_found:
      return {"Site not found",
              "The application's server address could not be found. Check your internet "
              "connection; the page loads again by itself as soon as the address is found."};
    case PageFailure::secure_connection_failed:
      return {"Secure connection failed",
              "A secure connection to the application's server could not be made, so nothing "
              "was loaded from it. This can happen when the server's certificate is not valid "
              "or someone is interfering with the connection."};
    case PageFailure::page_crashed:
      return {"The page stopped working",
              "The page ended unexpectedly several times in a row. Retry to load it again."};
  }
  // Reached only by a value outside the enumerators; both texts are then empty.
  return {};
}

inline constexpr std::string_view kRetryLabel = "Retry";
inline constexpr std::string_view kErrorPageTitle = "Page not available";

}  // namespace nib::texts
