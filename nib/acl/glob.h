#pragma once

#include <string_view>

namespace nib::acl {

enum class GlobClasses {
  off,  // "*" and "?" are the only wildcards; "[" is an ordinary character (URL patterns)
  on,   // shell syntax: "[abc]", "[a-z]" and "[!x]" match one character (window labels)
};

// Case-sensitive glob match over the whole text: "*" matches any run of characters ("/"
// included, the empty run too), "?" exactly one character (a whole UTF-8 sequence; a byte that
// starts none counts as one character), everything else itself. With
// GlobClasses::on a bracket expression without its closing "]" is an ordinary "[".
bool glob_match(std::string_view pattern, std::string_view text,
                GlobClasses classes = GlobClasses::off);

}  // namespace nib::acl
