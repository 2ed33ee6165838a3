#pragma once

#include <string_view>

namespace nib {

// True when `text` is well-formed UTF-8: no stray continuation bytes, truncated or overlong
// sequences, surrogates, or code points above U+10FFFF.
bool is_valid_utf8(std::string_view text);

}  // namespace nib
