/*
 * Checks that version text is parsed strictly, printed back unchanged, and refused with an error
 * that quotes the input.
 */
#include "nib/core/semantic_version.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using nib::SemanticVersion;

TEST(SemanticVersion, ParsesNumbersAndBothParts) {
  EXPECT_EQ(SemanticVersion::parse("0.1.0"), (SemanticVersion{0, 1, 0, "", ""}));
  EXPECT_EQ(SemanticVersion::parse("1.2.3-rc.1+build.7"),
            (SemanticVersion{1, 2, 3, "rc.1", "build.7"}));
  // This is the largest unsigned 64-bit number; one more is in the list of refused texts below.
  EXPECT_EQ(SemanticVersion::parse("18446744073709551615.0.0").major, 18446744073709551615ull);
  EXPECT_EQ(SemanticVersion::parse("1.2.3-rc.1+build.7").to_string(), "1.2.3-rc.1+build.7");
}

TEST(SemanticVersion, MalformedTextIsAnErrorNamingIt) {
  for (const char* text : {"", "1", "1.2", "1.2.3.4", "a.b.c", "01.2.3", "1.2.3-", "1.2.3+",
                           "1.2.3-a..b", "-1.2.3", "1.2.x", "18446744073709551616.0.0", "1. 2.3"}) {
    try {
      SemanticVersion::parse(text);
      ADD_FAILURE() << "accepted \"" << text << "\"";
    } catch (const std::invalid_argument& error) {
      // The text is searched for with its quotes, so even the empty input must show up, as "".
      EXPECT_NE(std::string(error.what()).find(std::string("\"") + text + "\""), std::string::npos)
          << error.what();
    }
  }
}

}  // namespace
