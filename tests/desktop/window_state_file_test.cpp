/*
 * Checks the text form of a window placement and the file that holds it. The format is strict: a
 * version line, then every field once, so a damaged or cut file reads as no placement instead of a
 * partly filled one. Writing goes through write_file_atomically, which returns nullopt on success
 * and a message on failure.
 */
#include "nib/desktop/window_state_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace nib {
namespace {

TEST(WindowStateFile, PlacementSurvivesFormatAndParse) {
  // Negative coordinates must survive, since a display left of or above the primary one has them.
  const WindowPlacement placements[] = {
      {{100, 80, 1200, 800}},
      {{-1920, -5, 1, 1}, true, false},
      {{1000000, -1000000, 100000, 100000}, false, true},
  };
  for (const WindowPlacement& placement : placements) {
    EXPECT_EQ(parse_window_state(format_window_state(placement)), placement);
  }
}

TEST(WindowStateFile, MalformedTextsAreIgnored) {
  const std::string good = format_window_state({{100, 80, 1200, 800}});
  // Each text breaks one rule, among them a missing field, a repeated one, an unknown one, a zero
  // width, a flag other than 0 or 1 and a number too large for an int. Dropping just the final
  // newline also counts as cut off. The explicit length of 16 keeps the NUL and the text after it.
  const std::string malformed[] = {
      "",
      "nib-window 2\nx=1\ny=1\nwidth=1\nheight=1\nmaximized=0\nfullscreen=0\n",
      "nib-window 1\nx=1\ny=1\nwidth=1\nheight=1\nmaximized=0\n",
      "nib-window 1\nx=1\nx=2\ny=1\nwidth=1\nheight=1\nmaximized=0\nfullscreen=0\n",
      "nib-window 1\nx=1\ny=1\nwidth=0\nheight=1\nmaximized=0\nfullscreen=0\n",
      "nib-window 1\nx=1\ny=1\nwidth=1\nheight=1\nmaximized=2\nfullscreen=0\n",
      "nib-window 1\nx=99999999999\ny=1\nwidth=1\nheight=1\nmaximized=0\nfullscreen=0\n",
      "nib-window 1\nx= 1\ny=1\nwidth=1\nheight=1\nmaximized=0\nfullscreen=0\n",
      "nib-window 1\nx=1\ny=1\nwidth=1\nheight=1\nmaximized=0\nfullscreen=0\ncolour=1\n",
      good.substr(0, good.size() - 1),
      good.substr(0, good.size() / 2),
      good + std::string(600, '\n'),
      std::string("nib-window 1\0x=1", 16),
  };
  for (const std::string& text : malformed) {
    EXPECT_EQ(parse_window_state(text), std::nullopt) << text;
  }
}

TEST(WindowStateFile, WriteReplacesTheFileAndLeavesNoTemporary) {
  const auto folder = std::filesystem::path(testing::TempDir()) / "nib-window-state-test";
  std::filesystem::remove_all(folder);
  const auto file = folder / "data" / std::string(kWindowStateFileName);
  // The data folder does not exist yet: reading gives nullopt, and the first write has to create
  // the folder.
  EXPECT_EQ(read_window_state(file), std::nullopt);

  const WindowPlacement first{{1, 2, 3, 4}};
  const WindowPlacement second{{5, 6, 7, 8}, true, false};
  ASSERT_EQ(write_file_atomically(file, format_window_state(first)), std::nullopt);
  EXPECT_EQ(read_window_state(file), first);
  ASSERT_EQ(write_file_atomically(file, format_window_state(second)), std::nullopt);
  EXPECT_EQ(read_window_state(file), second);
  // One entry means only the state file is left; a leftover temporary would make it two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()),
                          std::filesystem::directory_iterator()),
            1);

  // The unnamed stream closes at the end of this statement, so the bytes are on file before the
  // read below.
  std::ofstream(file, std::ios::trunc) << "\x89PNG garbage";
  EXPECT_EQ(read_window_state(file), std::nullopt);
  // A folder where the file should be cannot be replaced: the failure names the path.
  std::filesystem::remove(file);
  // The child makes the folder non-empty, so it cannot be removed or renamed over as an empty one
  // might be.
  std::filesystem::create_directories(file / "child");
  const auto error = write_file_atomically(file, "x");
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find(file.string()), std::string::npos);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace nib
