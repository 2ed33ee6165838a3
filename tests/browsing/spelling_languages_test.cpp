/*
 * Checks how locale names become spelling languages: encoding and modifier are cut off, repeats
 * keep their first place, "C" and "POSIX" are dropped, and en_US stands in when nothing is left.
 */
#include "nib/browsing/spelling_languages.h"

#include <gtest/gtest.h>

namespace nib {
namespace {

TEST(SpellingLanguages, UserLocalesInOrderOnce) {
  struct Case {
    std::vector<std::string_view> locales;
    std::vector<std::string> expected;
  };
  // In the first case four names shrink to de_AT and two to de.
  const Case cases[] = {
      {{"de_AT.UTF-8@euro", "de_AT.UTF-8", "de_AT@euro", "de_AT", "de.UTF-8", "de", "C"},
       {"de_AT", "de"}},
      {{"fr_FR.UTF-8", "fr_FR", "fr", "en_GB.UTF-8", "en_GB", "en", "C"},
       {"fr_FR", "fr", "en_GB", "en"}},
      {{"C.UTF-8", "C"}, {"en_US"}},
      {{"POSIX"}, {"en_US"}},
      {{}, {"en_US"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(spelling_languages(c.locales), c.expected) << ::testing::PrintToString(c.locales);
  }
}

}  // namespace
}  // namespace nib
