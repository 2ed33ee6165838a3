#include "nib/acl/glob.h"

#include <cstddef>
#include <optional>

#include "nib/text/utf8.h"

namespace nib::acl {
namespace {

constexpr std::size_t kNoStar = std::string_view::npos;

// Tests `ch` against the bracket expression starting at pattern[open] == '['. Returns the index
// just past its closing ']' when `ch` is in the class, 0 when it is not, and nothing when the
// expression is not closed (then "[" stands for itself).
std::optional<std::size_t> match_class(std::string_view pattern, std::size_t open, char ch) {
  std::size_t i = open + 1;
  const bool negated = i < pattern.size() && (pattern[i] == '!' || pattern[i] == '^');
  if (negated) {
    ++i;
  }
  bool found = false;
  bool first = true;
  while (i < pattern.size() && (first || pattern[i] != ']')) {
    first = false;
    const char low = pattern[i];
    char high = low;
    if (i + 2 < pattern.size() && pattern[i + 1] == '-' && pattern[i + 2] != ']') {
      high = pattern[i + 2];
      i += 3;
    } else {
      ++i;
    }
    const auto u = static_cast<unsigned char>(ch);
    if (static_cast<unsigned char>(low) <= u && u <= static_cast<unsigned char>(high)) {
      found = true;
    }
  }
  if (i >= pattern.size()) {
    return std::nullopt;
  }
  return found != negated ? i + 1 : 0;
}

// Bytes of the character at bytes[i]: a whole UTF-8 sequence, or one byte where none starts.
std::size_t character_length(std::string_view bytes, std::size_t i) {
  const std::size_t length = utf8_sequence_length(bytes, i);
  return length == 0 ? 1 : length;
}

// True when the text's character at text[t] is `character`, a whole character of the pattern.
// Both sides are read the same way, so a pattern byte that starts no character matches only that
// lone byte and never the first or last byte of a text character.
bool same_character(std::string_view character, std::string_view text, std::size_t t) {
  return text.substr(t, character.size()) == character &&
         character_length(text, t) == character.size();
}

}  // namespace

bool glob_match(std::string_view pattern, std::string_view text, GlobClasses classes) {
  std::size_t p = 0;
  std::size_t t = 0;
  std::size_t star_p = kNoStar;  // pattern index just after the last "*" seen
  std::size_t star_t = 0;        // text index that "*" currently stretches to
  while (t < text.size()) {
    if (p < pattern.size()) {
      const char c = pattern[p];
      if (c == '*') {
        star_p = ++p;
        star_t = t;
        continue;
      }
      if (c == '?') {
        ++p;
        t += character_length(text, t);
        continue;
      }
      if (c == '[' && classes == GlobClasses::on) {
        if (const auto next = match_class(pattern, p, text[t])) {
          if (*next != 0) {
            p = *next;
            ++t;
            continue;
          }
        } else if (text[t] == '[') {
          ++p;
          ++t;
          continue;
        }
      } else if (const std::size_t length = character_length(pattern, p);
                 same_character(pattern.substr(p, length), text, t)) {
        p += length;
        t += length;
        continue;
      }
    }
    if (star_p == kNoStar) {
      return false;
    }
    // "*" stretches by whole characters, so "?" after it never starts inside one.
    p = star_p;
    star_t += character_length(text, star_t);
    t = star_t;
  }
  while (p < pattern.size() && pattern[p] == '*') {
    ++p;
  }
  return p == pattern.size();
}

}  // namespace nib::acl
