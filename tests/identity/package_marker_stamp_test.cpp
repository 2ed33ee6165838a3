/*
 * Stamps package texts into copies of probe executables and runs the copies to see which kind they
 * report. Bytes go from a file into a vector, are changed there by stamp_marker_text, and are
 * written back before the copy is started, so that what the reader finds in the file is checked
 * against what the running program sees. Tests that write an executable do so on a copy in the
 * fixture's folder, which is made before each test and removed after it. The remaining tests cover
 * refusals, after which the bytes must be unchanged, and the command line tool.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/stamp-package-kind/marker_in_file.h"

namespace {

namespace fs = std::filesystem;
using stamp_package_kind::read_marker_text;
using stamp_package_kind::stamp_marker_text;

struct ProcessResult {
  // Stays -1 for a command that did not exit normally, such as one ended by a signal, so it cannot
  // pass for an exit with 0.
  int exit_status = -1;
  std::string output;
};

// popen hands the command to a shell, so paths in it need quoted(). Only standard output is
// captured; error output is dropped.
ProcessResult run(const std::string& command) {
  ProcessResult result;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
  char buffer[256];
  std::size_t read = 0;
  // Reads to the end of the output before pclose, since closing early could stop a command that is
  // still writing.
  while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    result.output.append(buffer, read);
  const int status = pclose(pipe);
  // pclose returns a wait status, not the exit code: on Linux an exit with 1 arrives as 256, and
  // WEXITSTATUS turns it back into 1.
  result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// Single quotes keep spaces and shell characters literal. The path itself must not contain a
// single quote, which would end the quoting early.
std::string quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

// A file that cannot be opened gives an empty vector, not an error. The stream buffer iterators
// take each byte as it is, whitespace included.
std::vector<std::uint8_t> read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncating an existing file keeps its permission bits, so a copy made by copy_of can still be
// run after it is rewritten.
void write_bytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

class PackageMarkerStamp : public testing::Test {
 protected:
  void SetUp() override {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    // The process id and test name keep tests that run side by side out of each other's folders.
    folder_ = fs::temp_directory_path() /
              ("qm-marker-" + std::to_string(::getpid()) + "-" + test->name());
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // A copy of a probe executable that the test may change.
  fs::path copy_of(const char* probe, std::string_view name) const {
    fs::path copy = folder_ / name;
    // The table test asks for the same name in each round, so overwriting gives every case a
    // fresh, unstamped probe.
    fs::copy_file(probe, copy, fs::copy_options::overwrite_existing);
    // Adds to the copied permissions, so that a read-only probe can still be rewritten and run.
    fs::permissions(copy, fs::perms::owner_all, fs::perm_options::add);
    return copy;
  }

  fs::path folder_;
};

TEST_F(PackageMarkerStamp, FreshBuildCarriesAnUnpackagedTextThatNamesNoKind) {
  for (const char* probe : {QM_MARKER_PROBE, QM_MARKER_PROBE_FIXED}) {
    EXPECT_EQ(read_marker_text(read_bytes(probe)), "___") << probe;
    EXPECT_EQ(run(quoted(probe)).output, "none\n") << probe;
  }
}

struct StampCase {
  const char* probe;
  std::string_view text;
  std::string_view kind;
};

TEST_F(PackageMarkerStamp, StampedCopyReportsTheKindItsTextNames) {
  // The text is compared whole: "DE" and "DEBDEB" can both be stamped, yet neither counts as
  // "DEB", and the empty text names no kind either.
  const StampCase cases[] = {
      {QM_MARKER_PROBE, "DEB", "deb"},       {QM_MARKER_PROBE, "RPM", "rpm"},
      {QM_MARKER_PROBE, "APP", "appimage"},  {QM_MARKER_PROBE, "MSI", "msi"},
      {QM_MARKER_PROBE, "NSS", "nsis"},      {QM_MARKER_PROBE, "XYZ", "none"},
      {QM_MARKER_PROBE, "DE", "none"},       {QM_MARKER_PROBE, "DEBDEB", "none"},
      {QM_MARKER_PROBE, "", "none"},         {QM_MARKER_PROBE_FIXED, "DEB", "deb"},
      {QM_MARKER_PROBE_FIXED, "MSI", "msi"}, {QM_MARKER_PROBE_FIXED, "MS", "none"},
  };
  for (const auto& [probe, text, kind] : cases) {
    SCOPED_TRACE(std::string(probe) + " stamped '" + std::string(text) + "'");
    const fs::path copy = copy_of(probe, "probe");
    std::vector<std::uint8_t> bytes = read_bytes(copy);
    const std::size_t size = bytes.size();
    stamp_marker_text(bytes, text);
    // Stamping must overwrite in place, because added or removed bytes would shift everything that
    // the ELF headers refer to by offset.
    ASSERT_EQ(bytes.size(), size);
    write_bytes(copy, bytes);

    EXPECT_EQ(read_marker_text(read_bytes(copy)), text);
    const ProcessResult probe_run = run(quoted(copy));
    EXPECT_EQ(probe_run.exit_status, 0);
    EXPECT_EQ(probe_run.output, std::string(kind) + "\n");
  }
}

// Some linkers leave zeros where a relocated address goes and keep the address only in the
// relocation; the text must still be found through it.
TEST_F(PackageMarkerStamp, FindsTheTextThroughTheRelocationWhenTheFileHoldsNoAddress) {
  const fs::path copy = copy_of(QM_MARKER_PROBE, "probe");
  std::vector<std::uint8_t> bytes = read_bytes(copy);
  // The text's address takes the eight bytes right before its length, so a length at offset 0x3018
  // means an address at 0x3010.
  const auto record = stamp_package_kind::locate_marker(bytes).length_offset - 8;
  std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(record), 8, std::uint8_t{0});

  stamp_marker_text(bytes, "NSS");
  write_bytes(copy, bytes);
  EXPECT_EQ(read_marker_text(bytes), "NSS");
  EXPECT_EQ(run(quoted(copy)).output, "nsis\n");
}

// A crafted file whose marker names the file's first bytes as its text: stamping would overwrite
// the ELF header, so it is refused and the file left alone.
TEST_F(PackageMarkerStamp, RefusesAMarkerWhoseTextOverlapsTheHeaders) {
  std::vector<std::uint8_t> bytes = read_bytes(QM_MARKER_PROBE_FIXED);
  const auto record = stamp_package_kind::locate_marker(bytes).length_offset - 8;
  constexpr std::uint64_t kFirstByteAddress = 0x400000;  // where -no-pie maps file offset 0
  for (std::size_t i = 0; i < 8; ++i) {
    // Writes the address lowest byte first: 0x400000 becomes 00 00 40 00 and four more zero bytes.
    bytes[record + i] = static_cast<std::uint8_t>(kFirstByteAddress >> (8 * i));
  }
  // Shows that locating still succeeds and yields offset 0, so the exception below comes from
  // stamping and not from a marker that cannot be found.
  ASSERT_EQ(stamp_package_kind::locate_marker(bytes).text_offset, 0U);

  const std::vector<std::uint8_t> before = bytes;
  EXPECT_THROW(stamp_marker_text(bytes, "DEB"), std::runtime_error);
  EXPECT_EQ(bytes, before);
}

TEST_F(PackageMarkerStamp, ToolStampsInPlaceAndReadsBack) {
  const fs::path copy = copy_of(QM_MARKER_PROBE, "probe");
  EXPECT_EQ(run(std::string(QM_STAMP_TOOL) + " " + quoted(copy) + " DEB").exit_status, 0);

  const ProcessResult read_back = run(std::string(QM_STAMP_TOOL) + " --read " + quoted(copy));
  EXPECT_EQ(read_back.exit_status, 0);
  // The tool prints the raw text and the kind it stands for on separate lines.
  EXPECT_EQ(read_back.output, "text: DEB\nkind: deb\n");
  EXPECT_EQ(run(quoted(copy)).output, "deb\n");
}

TEST_F(PackageMarkerStamp, RefusesTextsTooLongAndFilesWithoutAMarker) {
  const fs::path copy = copy_of(QM_MARKER_PROBE, "probe");
  std::vector<std::uint8_t> bytes = read_bytes(copy);
  // A text that is too long raises invalid_argument, while a file that cannot be used raises
  // runtime_error.
  EXPECT_THROW(stamp_marker_text(bytes, "NINEBYTES"), std::invalid_argument);
  EXPECT_EQ(bytes, read_bytes(copy)) << "a refused stamp must leave the file alone";
  EXPECT_NE(run(std::string(QM_STAMP_TOOL) + " " + quoted(copy) + " NINEBYTES").exit_status, 0);
  EXPECT_EQ(run(quoted(copy)).output, "none\n");

  // Half of the file still begins with the ELF header, but what the header refers to further on
  // may lie past the end.
  const std::vector<std::uint8_t> truncated(bytes.data(), bytes.data() + bytes.size() / 2);
  EXPECT_THROW(read_marker_text(truncated), std::runtime_error);
  EXPECT_THROW(read_marker_text(read_bytes(QM_ICON_PICTURE)), std::runtime_error);

  // The tool itself is an ELF executable that carries no marker.
  try {
    // Caught by hand instead of with EXPECT_THROW because the message matters too: it has to name
    // the section that was not found.
    read_marker_text(read_bytes(QM_STAMP_TOOL));
    ADD_FAILURE() << "an executable without the marker section was read";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(".nibpkg"), std::string::npos) << error.what();
  }
}

}  // namespace
