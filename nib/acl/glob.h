#pragma once

#include <string_view>

namespace nib::acl {

enum class GlobClasses {
  off,  // "*" and "?" are the only wildcards; "[" is an ordinary character (URL patterns)
  on,   // shell syntax: "[abc]", "[a-z]" and "[!x]" match one character (window labels)
};

// Case-sensitive glob match over the whole text: "*" matches any run of characters ("/"
// included, the empty run too), "?" exactly one character, every other character itself. With
// GlobClasses::on a bracket expression without its closing "]" is an ordinary "[".
//
// Pattern and text are both read as characters: a whole UTF-8 sequence, or one byte that starts
// none. Texts come from pages and may hold any bytes; compiled-in patterns are UTF-8 (the grant
// generator reads them from JSON, which admits nothing else), so for them this is the same as
// comparing bytes. A pattern byte that starts no character matches only that lone byte in the
// text, never one byte of a longer character.
bool glob_match(std::string_view pattern, std::string_view text,
                GlobClasses classes = GlobClasses::off);

}  // namespace nib::acl
