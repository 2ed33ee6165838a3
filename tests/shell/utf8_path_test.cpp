// Paths from and to UTF-8 texts. Built natively and for Windows (run under Wine), where a path is
// UTF-16 and a narrow string would be read in the ANSI code page.
#include "nib/text/utf8_path.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <system_error>

namespace nib {
namespace {

// "Zoë Ångström 文件" and a name outside the Basic Multilingual Plane.
constexpr std::string_view kFolderName =
    "Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m \xE6\x96\x87\xE4\xBB\xB6";
constexpr std::string_view kFileName = "\xF0\x9F\x96\xBC picture.png";

TEST(Utf8Path, Utf16ConversionsRoundTripAndRepair) {
  const std::wstring units = utf16_from_utf8(kFileName);
  ASSERT_EQ(units.size(), 14U);  // a surrogate pair, then 12 units
  EXPECT_EQ(static_cast<unsigned>(units[0]), 0xD83DU);
  EXPECT_EQ(static_cast<unsigned>(units[1]), 0xDDBCU);
  EXPECT_EQ(utf8_from_utf16(units), kFileName);
  EXPECT_EQ(utf8_from_utf16(utf16_from_utf8(kFolderName)), kFolderName);
  // Ill-formed input either way becomes U+FFFD.
  const std::string ill_formed = std::string("a\xFF") + "b";
  EXPECT_EQ(utf8_from_utf16(utf16_from_utf8(ill_formed)), std::string("a\xEF\xBF\xBD") + "b");
  const std::wstring lone{static_cast<wchar_t>(0xD800), L'x'};
  EXPECT_EQ(utf8_from_utf16(lone), "\xEF\xBF\xBDx");
}

TEST(Utf8Path, FilesInAFolderWithANonAsciiName) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / path_from_utf8(kFolderName);
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / path_from_utf8(kFileName);
  {
    std::ofstream out(file, std::ios::binary);
    out << "bytes";
  }
  std::error_code error;
  EXPECT_EQ(std::filesystem::file_size(path_from_utf8(utf8_from_path(file)), error), 5U);
  EXPECT_FALSE(error) << error.message();
  const std::string text = utf8_from_path(std::filesystem::canonical(file));
  EXPECT_TRUE(text.ends_with(std::string(kFolderName) +
                             static_cast<char>(std::filesystem::path::preferred_separator) +
                             std::string(kFileName)))
      << text;
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace nib
