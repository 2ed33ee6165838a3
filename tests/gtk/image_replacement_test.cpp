/*
 * Checks that replace_image puts a downloaded image in the old one's place when its bytes match
 * the size and SHA-256 of the feed entry, and otherwise keeps the old file. Each test gets its own
 * temporary folder holding an old image, and a payload that describes the new one. A fake download
 * feeds bytes through the write callback; the tests then look at the returned error text (empty on
 * success), the image's contents and the folder's listing.
 */
#include "nib/gtk/update/image_replacement.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

namespace nib::gtk {
namespace {

std::string read(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string sha256_of(const std::string& bytes) {
  // GLib returns a newly allocated hex string, so it is copied into a std::string and released
  // with g_free.
  gchar* digest = g_compute_checksum_for_data(
      G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string text(digest);
  g_free(digest);
  return text;
}

// Hands `bytes` over in two pieces, then reports `failure` (when not empty).
ImageDownload serving(std::string bytes, std::string failure = {}) {
  return [bytes = std::move(bytes), failure = std::move(failure)](const auto& write) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // kNew has 100009 bytes, so it arrives as 50004 and then 50005 bytes; size and digest must
    // hold across both pieces.
    const std::size_t half = bytes.size() / 2;
    // A false answer from the writer ends the transfer, so the second piece is not offered.
    if (write(std::span(data, half))) {
      (void)write(std::span(data + half, bytes.size() - half));
    }
    return failure.empty() ? std::nullopt : std::optional<std::string>(failure);
  };
}

class ImageReplacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() / ("qm-image-" + std::to_string(g_random_int()));
    std::filesystem::create_directories(folder_);
    image_ = folder_ / "app-x86_64.AppImage";
    // The temporary stream closes at the end of this statement, so the old bytes are written out
    // before a test reads the file.
    std::ofstream(image_, std::ios::binary) << kOld;
    std::filesystem::permissions(image_, std::filesystem::perms(0755));
    release_.size = kNew.size();
    release_.sha256 = sha256_of(kNew);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  const std::string kOld = "old image";
  const std::string kNew = std::string(100000, 'n') + "new image";
  std::filesystem::path folder_;
  std::filesystem::path image_;
  update::FeedPayload release_;
};

TEST_F(ImageReplacementTest, AVerifiedDownloadTakesTheImagesPlaceWithItsPermissions) {
  struct stat before {};
  ASSERT_EQ(stat(image_.c_str(), &before), 0);
  EXPECT_EQ(replace_image(image_, release_, serving(kNew)), "");
  EXPECT_EQ(read(image_), kNew);
  struct stat after {};
  ASSERT_EQ(stat(image_.c_str(), &after), 0);
  // The mask drops the file type bits of st_mode and leaves the permission bits to compare.
  EXPECT_EQ(after.st_mode & 07777, 0755U);
  EXPECT_NE(after.st_ino, before.st_ino);  // a new file renamed over, never rewritten in place
  EXPECT_EQ(files(), std::vector<std::string>{"app-x86_64.AppImage"});
}

TEST_F(ImageReplacementTest, EveryFailureKeepsTheOldImageAndLeavesNothingBeside) {
  struct Case {
    const char* what;
    ImageDownload download;
    const char* failure;
  };
  std::string changed = kNew;
  // The length stays that of kNew, so the size check cannot catch this one and the digest has to.
  changed[10] = 'x';
  const Case cases[] = {
      {"another file", serving(changed), "SHA-256 differs"},
      {"a longer file", serving(kNew + "!"), "larger than the feed says"},
      {"a shorter file", serving(kNew.substr(1)), "shorter than the feed says"},
      {"a broken download", serving(kNew.substr(0, 50), "update: connection reset"),
       "update: connection reset"},
  };
  for (const Case& c : cases) {
    EXPECT_NE(replace_image(image_, release_, c.download).find(c.failure), std::string::npos)
        << c.what;
    EXPECT_EQ(read(image_), kOld) << c.what;
    EXPECT_EQ(files(), std::vector<std::string>{"app-x86_64.AppImage"}) << c.what;
  }
  // A good download is still an error when there is no image at the path to replace.
  EXPECT_NE(replace_image(folder_ / "missing.AppImage", release_, serving(kNew)), "");
}

}  // namespace
}  // namespace nib::gtk
