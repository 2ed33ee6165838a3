#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nib {

// Length of the longest prefix of `bytes` that is well-formed UTF-8.
std::size_t valid_utf8_prefix(std::string_view bytes);

// `bytes` read as UTF-8 with each maximal ill-formed subsequence replaced by U+FFFD (the
// replacement practice of the Unicode standard, also used by web browsers).
std::string repair_utf8(std::string_view bytes);

}  // namespace nib
