#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 rules shared by every part of the framework that reads text from a page: the channel's
// keys and payloads, asset addresses, and label patterns.
namespace nib {

// Length of the well-formed UTF-8 sequence that starts at bytes[pos] (1 to 4), or 0 when none
// does there: a stray continuation byte, a truncated or overlong sequence, a surrogate, or a
// code point above U+10FFFF. `pos` must be inside `bytes`.
std::size_t utf8_sequence_length(std::string_view bytes, std::size_t pos);

// Length of the longest prefix of `bytes` that is well-formed UTF-8.
std::size_t valid_utf8_prefix(std::string_view bytes);

// True when `text` is well-formed UTF-8 throughout.
bool is_valid_utf8(std::string_view text);

// `bytes` read as UTF-8 with each maximal ill-formed subsequence replaced by U+FFFD (the
// replacement practice of the Unicode standard, also used by web browsers).
std::string repair_utf8(std::string_view bytes);

}  // namespace nib
