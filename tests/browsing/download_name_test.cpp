#include "nib/browsing/download_name.h"

#include <gtest/gtest.h>

#include <set>

namespace nib {
namespace {

// Repeats a whole string, which std::string's fill constructor cannot do for a two-byte character.
std::string repeat(std::string_view text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) {
    repeated += text;
  }
  return repeated;
}

TEST(DownloadName, SuggestedNamesBecomeSafeFileNames) {
  struct Case {
    std::string suggested;
    std::string expected;
  };
  const Case cases[] = {
      {"report.pdf", "report.pdf"},
      {"../../etc/passwd", "passwd"},
      {"C:\\Users\\x\\evil.exe", "evil.exe"},
      {".bashrc", "bashrc"},
      {"..", "download"},
      {"", "download"},
      {"dir/", "download"},
      {"line\nbreak\t.txt", "linebreak.txt"},
      {"trailing. . ", "trailing"},
      {"caf\xc3\xa9.txt", "caf\xc3\xa9.txt"},
      {std::string(300, 'a') + ".txt", std::string(196, 'a') + ".txt"},
      // Cut at a character boundary: 98 two-byte characters, then the extension.
      {repeat("\xc3\xa9", 150) + ".txt", repeat("\xc3\xa9", 98) + ".txt"},
      // Ill-formed UTF-8: each stray byte one U+FFFD, so a run of them is cut like any text.
      {"caf\xe9.txt", "caf\xef\xbf\xbd.txt"},
      {std::string(201, '\x80'), repeat("\xef\xbf\xbd", 66)},
      {std::string(198, '\x80') + ".sh", repeat("\xef\xbf\xbd", 65) + ".sh"},
      {"a" + std::string(200, '\xbf') + ".desktop", "a" + repeat("\xef\xbf\xbd", 63) + ".desktop"},
      // C1 controls go as C0 controls do.
      {"a\xc2\x85\xc2\x9b"
       "b.txt",
       "ab.txt"},
      // A cut that ends in a space or a dot loses it.
      {std::string(199, 'a') + " " + std::string(10, 'b'), std::string(199, 'a')},
      {std::string(199, 'a') + "." + std::string(10, 'c') + "." + std::string(100, 'd'),
       std::string(199, 'a')},
      // An "extension" of half the limit or more is cut with the rest of the name.
      {"a." + std::string(250, 'b'), "a." + std::string(198, 'b')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(download_file_name(c.suggested), c.expected) << c.suggested;
    EXPECT_EQ(download_file_name(c.expected), c.expected) << "a second pass changes " << c.expected;
  }
}

// Number 0 leaves the name alone. ".tar.gz" moves as one extension, whereas "v1.2.zip" is split at
// its last dot.
TEST(DownloadName, NumberedBeforeTheExtension) {
  EXPECT_EQ(numbered_file_name("a.txt", 0), "a.txt");
  EXPECT_EQ(numbered_file_name("a.txt", 1), "a (1).txt");
  EXPECT_EQ(numbered_file_name("archive.tar.gz", 2), "archive (2).tar.gz");
  EXPECT_EQ(numbered_file_name("README", 3), "README (3)");
  EXPECT_EQ(numbered_file_name("v1.2.zip", 1), "v1.2 (1).zip");
  EXPECT_EQ(partial_file_name("a (1).txt"), "a (1).txt.part");
}

TEST(DownloadName, FirstFreeNameNeverOverwritesOrSharesAPartialFile) {
  std::set<std::string> folder;
  // Captures the folder by reference, so each later insert or erase changes the next answer.
  const auto taken = [&folder](const std::string& name) { return folder.contains(name); };
  EXPECT_EQ(free_file_name("a.txt", taken), "a.txt");
  folder.insert("a.txt");
  EXPECT_EQ(free_file_name("a.txt", taken), "a (1).txt");
  folder.insert("a (1).txt.part");  // a download of that name is running
  EXPECT_EQ(free_file_name("a.txt", taken), "a (2).txt");
  folder.erase("a.txt");
  EXPECT_EQ(free_file_name("a.txt", taken), "a.txt");
}

}  // namespace
}  // namespace nib
