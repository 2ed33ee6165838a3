/*
 * Reads the scheme off the front of a text in one pass, lower-casing as it goes and stopping at
 * the first character a scheme cannot hold.
 */
#include "nib/text/url_scheme.h"

#include "nib/text/ascii_case.h"

namespace nib {
namespace {

bool is_alpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_scheme_character(char c) {
  return is_alpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

}  // namespace

std::optional<std::string> lowercase_scheme(std::string_view url) {
  if (url.empty() || !is_alpha(url.front())) {
    return std::nullopt;
  }
  std::string scheme;
  for (const char c : url) {
    if (c == ':') {
      return scheme;
    }
    if (!is_scheme_character(c)) {
      return std::nullopt;
    }
    scheme.push_back(ascii_lower(c));
  }
  // The text ended without a ":", as "readme" does.
  return std::nullopt;
}

}  // namespace nib
