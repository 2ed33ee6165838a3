#pragma once

#include <string_view>

#include "nib/browsing/load_failure.h"
#include "nib/text/catalogue.h"

// The words of the error page, in one place (in the shown language).
namespace nib::texts {

// Views into string literals, which live as long as the program, so a copy may be kept freely.
struct FailureWords {
  std::string_view heading;
  std::string_view explanation;
};

// `local_server`: the address is on this computer or the local network (local_server.h), where
// the internet connection is beside the point.
inline FailureWords failure_words(PageFailure failure, bool local_server = false) {
  if (local_server &&
      (failure == PageFailure::no_connection || failure == PageFailure::site_not_found)) {
    return {word(Key::error_local_server_heading), word(Key::error_local_server_explanation)};
  }
  switch (failure) {
    case PageFailure::no_connection:
      return {word(Key::error_no_connection_heading), word(Key::error_no_connection_explanation)};
    case PageFailure::site_not_found:
      return {word(Key::error_site_not_found_heading), word(Key::error_site_not_found_explanation)};
    case PageFailure::secure_connection_failed:
      return {word(Key::error_secure_connection_heading),
              word(Key::error_secure_connection_explanation)};
    case PageFailure::page_crashed:
      return {word(Key::error_page_crashed_heading), word(Key::error_page_crashed_explanation)};
  }
  return {};
}

}  // namespace nib::texts
