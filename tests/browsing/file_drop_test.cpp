/*
 * Checks that refuse_top_level_navigation refuses file addresses, whatever the case of the scheme,
 * and lets web, app and blank ones through.
 */
#include "nib/browsing/file_drop.h"

#include <gtest/gtest.h>

namespace nib {
namespace {

TEST(FileDrop, ADroppedFileNeverReplacesTheApp) {
  struct Case {
    const char* address;
    bool refused;
  };
  // "fil" and "" are shorter than the scheme being looked for and must simply not match.
  const Case cases[] = {
      {"file:///home/ada/report.pdf", true},
      {"FILE:///C:/Users/ada/report.pdf", true},
      {"file://server/share/a.txt", true},
      {"https://app.example.com/upload", false},
      {"http://127.0.0.1:47631/", false},
      {"nib://localhost/", false},
      {"about:blank", false},
      {"fil", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(refuse_top_level_navigation(c.address), c.refused) << c.address;
  }
}

}  // namespace
}  // namespace nib
