// The table the build generates from the frontend folder.
#include "frontend/embedded_assets.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::filesystem::path frontend_dir() {
  return QM_FRONTEND_DIR;
}
// Asset keys begin with a slash. The tests strip it with substr(1) before joining, because
// appending an absolute path to a std::filesystem::path would replace the folder instead of
// extending it.
constexpr std::string_view module_script_key = "/assets/index-CWdgzgX7.js";

std::vector<std::uint8_t> file_bytes(const std::filesystem::path& path) {
  // Binary mode prevents line ending translation, which would change both the byte comparison and
  // the hash.
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Computed here with OpenSSL directly, independently of the generator's code.
std::string sha256_source_text(const std::vector<std::uint8_t>& bytes) {
  std::array<unsigned char, 32> digest{};
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr);
  // Base64 turns 32 bytes into 44 characters, and EVP_EncodeBlock adds a terminating zero, hence
  // 45. Only the 44 characters go into the result.
  std::array<unsigned char, 45> base64{};
  EVP_EncodeBlock(base64.data(), digest.data(), 32);
  return "'sha256-" + std::string(reinterpret_cast<const char*>(base64.data()), 44) + "'";
}

TEST(EmbeddedAssets, HoldExactlyTheThreeStartPageFiles) {
  std::vector<std::string_view> keys = quillmere::embedded_assets().keys();
  // Sorting keeps the comparison independent of the order in which the table lists its keys.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string_view>{"/assets/index-CWdgzgX7.js",
                                                 "/assets/index-pSGieOOU.css", "/index.html"}));
}

TEST(EmbeddedAssets, DecodeToTheSourceFilesByteForByte) {
  for (const std::string_view key : quillmere::embedded_assets().keys()) {
    const auto bytes = quillmere::embedded_assets().find_asset(key);
    // A missing asset ends the test here, before the optional is dereferenced below.
    ASSERT_TRUE(bytes) << key;
    EXPECT_EQ(*bytes, file_bytes(frontend_dir() / key.substr(1))) << key;
  }
}

TEST(EmbeddedAssets, RecordOneScriptHashOfTheModuleScriptAndNoPageHashes) {
  const nib::AssetTable& table = quillmere::embedded_assets();
  const std::string expected =
      sha256_source_text(file_bytes(frontend_dir() / module_script_key.substr(1)));
  // The opening quote and "sha256-" take 8 characters, the Base64 text 44 and the closing quote 1,
  // which makes 53.
  ASSERT_EQ(expected.size(), 53u);

  const std::vector<nib::PolicyHash> global(table.global_policy_hashes().begin(),
                                            table.global_policy_hashes().end());
  EXPECT_EQ(global, (std::vector<nib::PolicyHash>{{nib::PolicyHashKind::script_source, expected}}));
  EXPECT_EQ(table.page_policy_count(), 0u);
  // With no page policies recorded, the start page gets the global list and nothing more.
  EXPECT_EQ(table.policy_hashes("/index.html"), global);
}

TEST(EmbeddedAssets, LookupIsExactAndCaseSensitive) {
  const nib::AssetTable& table = quillmere::embedded_assets();
  // The table does no path clean-up: "/" does not lead to the start page, and a missing, doubled
  // or trailing slash is a miss.
  for (const std::string_view key :
       {"index.html", "/INDEX.HTML", "/index.html/", "/index.htm", "", "/", "//index.html"}) {
    EXPECT_FALSE(table.find_asset(key)) << key;
  }
}

}  // namespace
