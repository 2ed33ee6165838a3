#pragma once

#include <string>
#include <string_view>

namespace nib {

// Lower case for the ASCII letters A to Z only; every other byte (UTF-8 sequences included) is
// kept as it is, whatever the process's locale. Schemes, hosts, key names, directive names and
// Windows drive letters are compared this way.
char ascii_lower(char c);
std::string ascii_lower(std::string_view text);

// Whether the two texts are equal once both are in ASCII lower case.
bool equals_ignoring_ascii_case(std::string_view a, std::string_view b);

}  // namespace nib
