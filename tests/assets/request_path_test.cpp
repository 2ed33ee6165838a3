// Turning a request address into the request path and the asset key.
#include "nib/assets/request_path.h"

#include <gtest/gtest.h>

#include <string>

#include "nib/text/percent_decode.h"
#include "nib/text/utf8.h"

namespace {

// Views rather than C strings, because an expected value may hold a NUL: "%00" decodes to one zero
// byte, which needs an explicit length.
struct Case {
  std::string_view input;
  std::string_view expected;
};

TEST(RequestPath, AddressPathDropsSchemeAuthorityQueryAndFragment) {
  for (const Case& c : std::initializer_list<Case>{
           {"nib://localhost/assets/x.js?y=1#z", "/assets/x.js"},
           {"nib://localhost", ""},
           {"nib://localhost/", "/"},
           {"nib://localhost?/a", ""},
           {"http://nib.localhost/a/b", "/a/b"},
           {"/index.html", "/index.html"},
           {"/a#b?c", "/a"},
           {"/a:b/c", "/a:b/c"},
           {"", ""},
       }) {
    EXPECT_EQ(nib::request_address_path(c.input), c.expected) << c.input;
  }
}

// Decoding is a single pass that keeps a malformed "%" as it stands. In "%%41" the first "%" is
// followed by "%4", not two hex digits, so it stays, and "%41" then becomes "A".
TEST(RequestPath, PercentDecodingTakesOnlyTwoHexDigits) {
  for (const Case& c : std::initializer_list<Case>{
           {"%2e%2E", ".."},
           {"%41%4a%4A", "AJJ"},
           {"%", "%"},
           {"%4", "%4"},
           {"%zz%4g", "%zz%4g"},
           {"%%41", "%A"},
           {"%00", std::string_view("\0", 1)},
           {"%C3%A9", "\xC3\xA9"},
       }) {
    EXPECT_EQ(nib::percent_decode(c.input), c.expected) << c.input;
  }
}

// Each maximal ill-formed part becomes one U+FFFD. A cut-off but so far valid start, such as F0 9F
// 98, counts as one part, while C0 can never start a character, so C0 AF gives two.
TEST(RequestPath, InvalidUtf8BecomesReplacementCharacters) {
  for (const Case& c : std::initializer_list<Case>{
           {"plain", "plain"},
           {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
           {"a\xFF"
            "b",
            "a\xEF\xBF\xBD"
            "b"},
           {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong "/"
           {"\xE0\x80\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong, three bytes
           {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
           {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // > U+10FFFF
           {"\xE2\x82", "\xEF\xBF\xBD"},  // truncated: one maximal subpart
           {"\xF0\x9F\x98"
            "x",
            "\xEF\xBF\xBD"
            "x"},
       }) {
    EXPECT_EQ(nib::repair_utf8(c.input), c.expected) << c.input;
  }
  // C3 opens a two-byte character whose second byte is absent, so the valid prefix stops after
  // "ok".
  EXPECT_EQ(nib::valid_utf8_prefix("ok\xC3"), 2u);
}

// One trailing slash goes first, and an empty rest becomes "index.html"; then one leading slash
// goes. So "/" gives "index.html" but "//" gives "". Percent-decoding comes after the stripping,
// which is why the slash from "/%2F" survives.
TEST(RequestPath, RequestPathOfAnAddressPath) {
  for (const Case& c : std::initializer_list<Case>{
           {"", "index.html"},
           {"/", "index.html"},
           {"//", ""},
           {"/index.html/", "index.html"},
           {"/a//", "a/"},
           {"a", "a"},
           {"/assets/index-CWdgzgX7%2Ejs", "assets/index-CWdgzgX7.js"},
           {"/%2F", "/"},
           {"/%FF", "\xEF\xBF\xBD"},
       }) {
    EXPECT_EQ(nib::request_path(c.input), c.expected) << c.input;
  }
}

// Backslashes count as separators. Keeping ".." means "a/../b" stays a key of its own instead of
// turning into "/b", so a path with dots in it cannot reach another entry by being resolved.
TEST(RequestPath, KeyDropsEmptyAndDotSegmentsButKeepsDotDot) {
  for (const Case& c : std::initializer_list<Case>{
           {"", "/"},
           {"index.html", "/index.html"},
           {"assets//x.css", "/assets/x.css"},
           {"./assets/./x.css", "/assets/x.css"},
           {"assets\\x.css", "/assets/x.css"},
           {"../x", "/../x"},
           {"a/../b", "/a/../b"},
           {"...", "/..."},
           {"/\\/.//", "/"},
       }) {
    EXPECT_EQ(nib::asset_key_of(c.input), c.expected) << c.input;
  }
}

}  // namespace
