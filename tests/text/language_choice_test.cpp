/*
 * Checks how a user's language settings lead to one catalogue. On the session side
 * wanted_languages turns the four variables into an ordered list and choose_catalogue takes the
 * first entry it can serve; Windows tags go straight to choose_catalogue. English is the result
 * when nothing fits.
 */
#include "nib/text/language_choice.h"

#include <gtest/gtest.h>

namespace nib::texts {
namespace {

TEST(LanguageChoice, TheSessionsVariablesPickACatalogueOrEnglish) {
  // LANGUAGE comes before LC_ALL, then LC_MESSAGES, then LANG. A locale of exactly C or POSIX
  // switches LANGUAGE off, while C.UTF-8 or no locale does not. Encoding and "@euro" suffixes are
  // ignored. "zh_TW:ja" gives "ja": the first entry has no catalogue and must not settle for
  // zh-CN, whereas pt_PT does accept pt-BR.
  const struct {
    LocaleVariables variables;
    std::string_view expected;
  } cases[] = {
      // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
      {{"de", "", "", "de_DE.UTF-8"}, "de"},
      {{"de", "", "", ""}, "de"},
      {{"de", "", "", "C.UTF-8"}, "de"},
      {{"", "", "", "de_DE.UTF-8"}, "de"},
      {{"pt_BR", "", "", ""}, "pt-BR"},
      {{"pt", "", "", ""}, "pt-BR"},
      {{"", "", "", "pt_PT.UTF-8"}, "pt-BR"},
      {{"", "", "", "zh_CN.UTF-8"}, "zh-CN"},
      {{"", "", "", "zh_TW.UTF-8"}, "en"},  // Traditional Chinese readers are not given Simplified
      {{"zh_TW:ja", "", "", "zh_TW.UTF-8"}, "ja"},
      {{"eo:fr:de", "", "", ""}, "fr"},  // the first wanted language that has a catalogue
      {{"", "", "", "sv_SE.UTF-8"}, "en"},
      {{"", "", "", "fr_FR@euro"}, "fr"},
      {{"nl", "pl_PL.UTF-8", "it_IT", "es"}, "nl"},
      {{"", "pl_PL.UTF-8", "it_IT", "es"}, "pl"},
      {{"", "", "it_IT", "es_ES"}, "it"},
      {{"de", "C", "", ""}, "en"},  // LC_ALL=C asks for untranslated texts
      {{"de", "", "", "POSIX"}, "en"},
      {{"::", "", "", "ja_JP.UTF-8"}, "ja"},
      {{"", "", "", ""}, "en"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(choose_catalogue(wanted_languages(c.variables), catalogues()).language, c.expected)
        << "LANGUAGE=" << c.variables.language << " LC_ALL=" << c.variables.lc_all
        << " LC_MESSAGES=" << c.variables.lc_messages << " LANG=" << c.variables.lang;
  }
}

TEST(LanguageChoice, WindowsUiLanguageTagsPickACatalogue) {
  // English counts as a match like the others, so "en-GB" before "de-DE" stops at "en". The script
  // subtag decides for Chinese: Hans finds zh-CN, Hant does not. Letter case is ignored.
  const struct {
    std::vector<std::string> preferred;
    std::string_view expected;
  } cases[] = {
      {{"de-DE", "en-US"}, "de"}, {{"zh-Hans-CN"}, "zh-CN"},  {{"zh-Hant-TW"}, "en"},
      {{"PT-br"}, "pt-BR"},       {{"en-GB", "de-DE"}, "en"}, {{"ko-KR", "nl-BE"}, "nl"},
      {{"", "", "", ""}, "en"},
  };
  for (const auto& c : cases) {
    // front() on an empty vector is undefined, hence the check before it is printed.
    EXPECT_EQ(choose_catalogue(c.preferred, catalogues()).language, c.expected)
        << (c.preferred.empty() ? "(none)" : c.preferred.front());
  }
}

}  // namespace
}  // namespace nib::texts
