/*
 * Checks that fatal errors are logged as single time-stamped lines in files of bounded size, and
 * that the process then ends with a fixed status. Most tests pass in the time and the limit, so
 * line lengths can be counted by hand; the last one ends a child process for real. Each test works
 * in a temporary folder of its own, removed before and after.
 */
#include "nib/shell/fatal_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "nib/shell/fatal.h"

namespace nib {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

// 2026-12-15T02:57:58Z
const auto kWhen = std::chrono::system_clock::time_point{} + seconds(1797303478);

std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class FatalLog : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep runs side by side from sharing a folder.
    folder_ = fs::temp_directory_path() /
              ("fatal-log-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

TEST_F(FatalLog, LineHasTheTimeAndTheMessageOnOneLine) {
  EXPECT_EQ(fatal_log_line("Failed to setup app: could not\ncreate\tit", kWhen),
            "2026-12-15T02:57:58Z Failed to setup app: could not create it\n");
  // Cut to the limit, never inside a character: "é" is two bytes.
  const std::string cut = fatal_log_line("ab\xc3\xa9", kWhen, 24);
  // The time and its space take 21 bytes, "ab" 2 and the newline 1, which makes 24; with the two
  // bytes of "é" the line needs 26.
  EXPECT_EQ(cut, "2026-12-15T02:57:58Z ab\n");
  EXPECT_EQ(fatal_log_line("ab\xc3\xa9", kWhen, 26), "2026-12-15T02:57:58Z ab\xc3\xa9\n");
}

TEST_F(FatalLog, AppendsInAFolderItCreatesAndRotatesAtTheLimit) {
  const fs::path logs = folder_ / "com.example.app" / "logs";
  const std::string line = fatal_log_line("first", kWhen);  // 27 bytes
  // The lines take 27, 28 and 27 bytes: the first two make 55, and the third would reach 82.
  ASSERT_TRUE(append_fatal_log(logs, "first", kWhen, 80));
  ASSERT_TRUE(append_fatal_log(logs, "second", kWhen + seconds(1), 80));
  EXPECT_EQ(read(logs / "fatal.log"), line + "2026-12-15T02:57:59Z second\n");
  EXPECT_FALSE(fs::exists(logs / "fatal.log.1"));

  // The third line would pass 80 bytes: the full file becomes the old one.
  ASSERT_TRUE(append_fatal_log(logs, "third", kWhen, 80));
  EXPECT_EQ(read(logs / "fatal.log"), "2026-12-15T02:57:58Z third\n");
  EXPECT_EQ(read(logs / "fatal.log.1"), line + "2026-12-15T02:57:59Z second\n");

  // Many errors later the folder still holds two files, each within the limit.
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(append_fatal_log(logs, "again " + std::to_string(i), kWhen, 80));
  }
  EXPECT_LE(fs::file_size(logs / "fatal.log"), 80U);
  EXPECT_LE(fs::file_size(logs / "fatal.log.1"), 80U);
  EXPECT_EQ(std::distance(fs::directory_iterator(logs), fs::directory_iterator()), 2);
  EXPECT_NE(read(logs / "fatal.log").find("again 49\n"), std::string::npos);
}

TEST_F(FatalLog, FatalErrorWritesStandardErrorAndTheLogAndEndsWith101) {
  const fs::path logs = folder_ / "logs";
  // The statement runs in a child process, so the log folder and display function set there do not
  // reach other tests. The pattern also fixes the order: standard error first, then the display.
  EXPECT_EXIT(
      {
        log_fatal_errors_in(logs);
        show_fatal_errors_with([](std::string_view message) {
          std::fprintf(stderr, "shown: %.*s\n", static_cast<int>(message.size()), message.data());
        });
        fatal_error("Failed to setup app: gone");
      },
      ::testing::ExitedWithCode(kFatalExitStatus),
      "Failed to setup app: gone\nshown: Failed to setup app: gone\n");
  // The time is the real one here, so the comparison starts at the first space.
  const std::string logged = read(logs / "fatal.log");
  EXPECT_EQ(logged.substr(logged.find(' ')), " Failed to setup app: gone\n");
}

}  // namespace
}  // namespace nib
