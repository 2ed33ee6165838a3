#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nib {

// The scheme a URL starts with ("HTTPS://a" -> "https"), in lower case: schemes are compared in
// lower case everywhere. Nothing when the text starts with no scheme (a letter, then letters,
// digits, "+", "-" or ".", then ":").
std::optional<std::string> lowercase_scheme(std::string_view url);

}  // namespace nib
