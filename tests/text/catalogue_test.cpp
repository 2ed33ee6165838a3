/*
 * Checks the translated texts against the English ones and the filling of their placeholders. The
 * first test walks each catalogue by key and compares it with english(), so a missing translation
 * or a misspelt placeholder fails here and not in front of a user. The second runs filled on small
 * literal texts and does not depend on the catalogues.
 */
#include "nib/text/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>

namespace nib::texts {
namespace {

// A multiset ignores order, since a translation may move words around, but still counts repeats: a
// text that uses {name} twice does not match one that uses it once.
std::multiset<std::string> placeholders(std::string_view text) {
  static const std::regex kPlaceholder("\\{[a-z_]+\\}");
  std::multiset<std::string> found;
  // std::sregex_iterator takes std::string iterators and its matches point into the text, so this
  // copy must live until the loop ends.
  const std::string owned(text);
  for (auto it = std::sregex_iterator(owned.begin(), owned.end(), kPlaceholder);
       it != std::sregex_iterator(); ++it) {
    found.insert(it->str());
  }
  return found;
}

TEST(Catalogues, EveryLanguageHasEveryTextWithEnglishsPlaceholders) {
  const auto all = catalogues();
  ASSERT_EQ(all.front().language, "en");
  std::set<std::string_view> languages;
  for (const Catalogue& catalogue : all) {
    languages.insert(catalogue.language);
  }
  for (std::string_view wanted : {"de", "fr", "es", "it", "pt-BR", "nl", "pl", "ja", "zh-CN"}) {
    EXPECT_TRUE(languages.contains(wanted)) << wanted;
  }
  for (const Catalogue& catalogue : all) {
    // Keys are walked by number, which relies on their values running from 0 to kKeyCount - 1
    // without gaps.
    for (std::size_t i = 0; i < kKeyCount; ++i) {
      const auto key = static_cast<Key>(i);
      EXPECT_FALSE(catalogue[key].empty()) << catalogue.language << " #" << i;
      EXPECT_EQ(placeholders(catalogue[key]), placeholders(english()[key]))
          << catalogue.language << ": " << catalogue[key];
    }
    // The prompt's two answers keep one mnemonic each, and not the same one.
    const std::string_view allow = catalogue[Key::permission_allow];
    const std::string_view deny = catalogue[Key::permission_deny];
    ASSERT_EQ(std::ranges::count(allow, '_'), 1) << catalogue.language;
    ASSERT_EQ(std::ranges::count(deny, '_'), 1) << catalogue.language;
    // The assertions above guarantee a "_" in both texts. Without one, find would return npos, and
    // npos + 1 wraps to 0, so the first letters would be compared instead.
    EXPECT_NE(allow[allow.find('_') + 1], deny[deny.find('_') + 1]) << catalogue.language;
  }
}

TEST(Catalogues, FilledReplacesEachPlaceholderOnceAndLeavesTheRest) {
  const struct {
    std::string_view text;
    std::string expected;
  } cases[] = {
      {"{name} — {percent}%", "a{percent}.pdf — 42%"},  // a value is never filled in turn
      {"{percent}{percent}", "4242"},
      {"{unknown} {name", "{unknown} {name"},
      {"{}", "{}"},
      {"no placeholder", "no placeholder"},
  };
  for (const auto& c : cases) {
    // The text is read once: {name} becomes "a{percent}.pdf" and the scan goes on behind it.
    // Unknown names, "{}" and an unclosed brace are copied as they stand.
    EXPECT_EQ(filled(c.text, {{"name", "a{percent}.pdf"}, {"percent", "42"}}), c.expected)
        << c.text;
  }
}

}  // namespace
}  // namespace nib::texts
