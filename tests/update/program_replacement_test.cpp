/*
 * Decides, by tables of made-up values, when a replaced executable earns a restart offer, and
 * where the restarted program opens. The offer depends on three file identities: the running one,
 * the one on disk and the one last offered. The address crosses the restart as a short note of a
 * time and a URL. Rows mostly build it with restart_note and pass it straight to restart_address,
 * so writer and reader are held to one format; three malformed notes are written out by hand.
 */
#include "nib/update/program_replacement.h"

#include <gtest/gtest.h>

namespace nib::update {
namespace {

TEST(ProgramReplacement, ARestartIsOfferedOnceForEachNewExecutable) {
  // Device, then inode. Both count: {2, 100} is a different file from {1, 100}.
  const FileIdentity running{1, 100};
  const FileIdentity upgraded{1, 200};
  const FileIdentity upgraded_again{1, 300};
  const struct {
    const char* what;
    std::optional<FileIdentity> on_disk;
    bool executable;
    // The file a restart was last offered for. It silences only that file: after {1, 200} was put
    // off, {1, 300} is offered again.
    std::optional<FileIdentity> offered;
    bool expected;
  } cases[] = {
      {"still the running file", running, true, std::nullopt, false},
      {"replaced", upgraded, true, std::nullopt, true},
      {"same inode on another device", FileIdentity{2, 100}, true, std::nullopt, true},
      {"replaced, not yet executable", upgraded, false, std::nullopt, false},
      {"removed or half unpacked", std::nullopt, true, std::nullopt, false},
      {"already offered, the user said later", upgraded, true, upgraded, false},
      {"replaced again after later", upgraded_again, true, upgraded, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(offer_restart(running, c.on_disk, c.executable, c.offered), c.expected) << c.what;
  }
  EXPECT_EQ(restart_bar_text("Ledger Lärk"), "Ledger Lärk has been updated");
}

TEST(ProgramReplacement, TheRestartedProgramOpensWhereTheUserWasOnTheHostedAppOnly) {
  constexpr std::string_view kOrigin = "https://app.example";
  // A fixed clock makes ages exact: 3 seconds is accepted, one second past the lifetime is
  // refused, and so is a note from one second in the future.
  constexpr std::int64_t kRestartTime = 1798761600;
  const struct {
    std::string note;
    std::int64_t now;
    // Empty means the whole note is refused. The origin's root instead means that the note counts
    // but its path is not used.
    std::optional<std::string> expected;
  } cases[] = {
      {restart_note(kRestartTime, "https://app.example/invoice/42?tab=notes#top"), kRestartTime + 3,
       "https://app.example/invoice/42?tab=notes#top"},
      {restart_note(kRestartTime, "https://app.example/"), kRestartTime, "https://app.example/"},
      {restart_note(kRestartTime, "https://app.example/x"),
       kRestartTime + kRestartNoteLifetimeSeconds + 1, std::nullopt},
      {restart_note(kRestartTime, "https://app.example/x"), kRestartTime - 1, std::nullopt},
      {restart_note(kRestartTime, "https://evil.example/x"), kRestartTime, std::nullopt},
      {restart_note(kRestartTime, "https://app.example.evil.example/x"), kRestartTime,
       std::nullopt},
      {restart_note(kRestartTime, "nib://localhost/index.html"), kRestartTime, std::nullopt},
      // What could leave the origin or break out of the script's quotes goes to the root.
      {restart_note(kRestartTime, "https://app.example/a');alert(1)//"), kRestartTime,
       "https://app.example/"},
      {restart_note(kRestartTime, "https://app.example//evil.example/"), kRestartTime,
       "https://app.example/evil.example/"},
      {"1798761600 https://app.example/x", kRestartTime, std::nullopt},
      {"soon https://app.example/x\n", kRestartTime, std::nullopt},
      {"-9223372036854775808 https://app.example/x\n", kRestartTime, std::nullopt},
      // A first segment that would be user info or a port in a host stays a path.
      {restart_note(kRestartTime, "https://app.example/wiki:Main/Page"), kRestartTime,
       "https://app.example/wiki:Main/Page"},
      {restart_note(kRestartTime, "https://app.example/@team/board?x=1"), kRestartTime,
       "https://app.example/@team/board?x=1"},
      // Quotes encoded, this one would outgrow the longest link the next restart follows.
      {restart_note(kRestartTime, "https://app.example/" + std::string(1000, '\'')), kRestartTime,
       "https://app.example/"},
  };
  // In the row with the smallest 64-bit time, now minus that time exceeds the signed 64-bit range,
  // so a reader that simply subtracts would overflow.
  for (const auto& c : cases) {
    EXPECT_EQ(restart_address(c.note, c.now, kOrigin), c.expected) << c.note;
  }
}

}  // namespace
}  // namespace nib::update
