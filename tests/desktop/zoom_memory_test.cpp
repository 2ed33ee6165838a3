/*
 * Checks that a zoom level survives a restart through a small text file. A level is written as a
 * whole percentage under a version line and read back strictly, so anything unexpected counts as
 * no stored level. ZoomMemory reads the file when constructed and writes it in set, but only when
 * the level changes; without a file it just keeps the level in memory.
 */
#include "nib/desktop/zoom_memory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace nib {
namespace {

TEST(ZoomMemory, FileTextHoldsOnlyALevelInRange) {
  EXPECT_EQ(format_zoom_level(1.25), "nib-zoom 1\npercent=125\n");
  // Compared exactly: 0.33 is written as 33, and reading has to give the very same double.
  EXPECT_EQ(parse_zoom_level(format_zoom_level(0.33)), 0.33);
  EXPECT_EQ(format_zoom_level(40.0), "nib-zoom 1\npercent=500\n");
  // Writing and reading treat a level out of range differently: 40.0 is written as 500, but a
  // stored 501 is refused, not lowered. The last line break is required too, so a file cut short
  // just before it does not count.
  const char* malformed[] = {
      "",
      "nib-zoom 1\npercent=125",
      "nib-zoom 2\npercent=125\n",
      "nib-zoom 1\npercent=24\n",
      "nib-zoom 1\npercent=501\n",
      "nib-zoom 1\npercent=\n",
      "nib-zoom 1\npercent= 125\n",
      "nib-zoom 1\npercent=125\nextra=1\n",
  };
  for (const char* text : malformed) {
    EXPECT_EQ(parse_zoom_level(text), std::nullopt) << text;
  }
}

class ZoomMemoryFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder, so tests using this fixture do not share a file.
    folder_ = std::filesystem::temp_directory_path() /
              ("zoom-memory-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path file() const { return folder_ / std::string(kZoomFileName); }
  std::string contents() const {
    std::ifstream in(file());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path folder_;
};

TEST_F(ZoomMemoryFile, ALevelSetIsThereAtTheNextStart) {
  {
    ZoomMemory memory(file());
    EXPECT_EQ(memory.level(), 1.0);  // no file yet
    memory.set(1.0);
    EXPECT_FALSE(std::filesystem::exists(file()));  // nothing changed, nothing written
    // The folder does not exist at this point, so the first real change has to create it as well.
    memory.set(1.5);
    EXPECT_EQ(contents(), "nib-zoom 1\npercent=150\n");
  }
  // A second object on the same path stands for the next start; it can know 1.5 only from the
  // file.
  ZoomMemory again(file());
  EXPECT_EQ(again.level(), 1.5);
}

TEST_F(ZoomMemoryFile, AMalformedFileStartsAtTheNormalSizeAndIsReplaced) {
  std::filesystem::create_directories(folder_);
  std::ofstream(file()) << "nib-zoom 1\npercent=9000\n";
  ZoomMemory memory(file());
  EXPECT_EQ(memory.level(), 1.0);
  memory.set(0.9);
  EXPECT_EQ(contents(), "nib-zoom 1\npercent=90\n");
}

TEST(ZoomMemory, WithoutAFileTheLevelIsKeptForTheRun) {
  ZoomMemory memory(std::nullopt);
  memory.set(2.0);
  EXPECT_EQ(memory.level(), 2.0);
}

}  // namespace
}  // namespace nib
