#include "nib/acl/glob.h"

#include <gtest/gtest.h>

#include <string_view>

namespace nib::acl {
namespace {

struct GlobCase {
  std::string_view pattern;
  std::string_view text;
  GlobClasses classes;
  bool matches;
};

constexpr GlobClasses kOff = GlobClasses::off;
constexpr GlobClasses kOn = GlobClasses::on;

constexpr GlobCase kCases[] = {
    // literal patterns compare the whole text, byte for byte
    {"main", "main", kOn, true},
    {"main", "Main", kOn, false},
    {"main", "mai", kOn, false},
    {"main", "main2", kOn, false},
    {"main", "", kOn, false},
    // "*" is any run, "/" and the empty run included
    {"https://*", "https://", kOff, true},
    {"https://*", "https://host/a/b?c#d", kOff, true},
    {"https://*", "HTTPS://host", kOff, false},
    {"https://*", "xhttps://host", kOff, false},
    {"*", "", kOff, true},
    {"**", "abc", kOff, true},
    {"*ab", "aab", kOff, true},
    {"a*b*c", "abxbxc", kOff, true},
    {"a*b*c", "abxbxcx", kOff, false},
    {"*.example/*", "https://a.example/x.example/", kOff, true},
    // "?" is exactly one character: a whole UTF-8 sequence, or a byte that starts none
    {"a?c", "abc", kOff, true},
    {"a?c", "ac", kOff, false},
    {"?", "", kOff, false},
    {"fen?tre", "fen\xC3\xAAtre", kOn, true},    // "fenêtre", two bytes
    {"fen??tre", "fen\xC3\xAAtre", kOn, false},  // one character is not two
    {"?", "\xE7\xAA\x97", kOn, true},            // three bytes
    {"??", "\xE7\xAA\x97", kOn, false},
    {"?", "\xF0\x9F\xAA\x9F", kOn, true},  // four bytes
    {"*??", "\xC3\xAA", kOn, false},       // "*" never stops inside a character
    {"*?", "x\xC3\xAA", kOn, true},
    {"??", "\xC3\xFF", kOn, true},  // bytes that start no character count one each
    // a pattern is read by characters too: a byte that starts none matches only that lone byte
    {"\xD4*", "\xD4", kOff, true},
    {"\xD4*", "\xD4+", kOff, true},
    {"\xD4*", "\xD4\xA0", kOff, false},  // not the first byte of a two-byte character
    {"*\xA0", "\xD4\xA0", kOff, false},  // nor the last one
    {"\xD4\xA0", "\xD4\xA0", kOff, true},
    {"**\xD4*\xA0*", "*\xD4+\xD4\xA0\x8A", kOff, false},  // found by the fuzzer
    // bracket classes only where asked for
    {"tool-[0-9]", "tool-7", kOn, true},
    {"tool-[0-9]", "tool-x", kOn, false},
    {"tool-[0-9]", "tool-[0-9]", kOff, true},
    {"[!a]x", "bx", kOn, true},
    {"[!a]x", "ax", kOn, false},
    {"[]]", "]", kOn, true},
    {"[ab", "[ab", kOn, true},  // never closed: "[" is itself
    {"http://[::1]/*", "http://[::1]/page", kOff, true},
};

TEST(GlobMatch, MatchesWholeTextWithStarQuestionMarkAndOptionalClasses) {
  for (const auto& c : kCases) {
    EXPECT_EQ(glob_match(c.pattern, c.text, c.classes), c.matches)
        << "pattern \"" << c.pattern << "\" text \"" << c.text << "\"";
  }
}

}  // namespace
}  // namespace nib::acl
