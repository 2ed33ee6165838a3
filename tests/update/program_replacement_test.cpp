#include "nib/update/program_replacement.h"

#include <gtest/gtest.h>

namespace nib::update {
namespace {

TEST(ProgramReplacement, ARestartIsOfferedOnceForEachNewExecutable) {
  const FileIdentity running{1, 100};
  const FileIdentity upgraded{1, 200};
  const FileIdentity upgraded_again{1, 300};
  const struct {
    const char* what;
    std::optional<FileIdentity> on_disk;
    bool executable;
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
  constexpr std::int64_t kNow = 1798761600;
  const struct {
    std::string note;
    std::int64_t now;
    std::optional<std::string> expected;
  } cases[] = {
      {restart_note(kNow, "https://app.example/invoice/42?tab=notes#top"), kNow + 3,
       "https://app.example/invoice/42?tab=notes#top"},
      {restart_note(kNow, "https://app.example/"), kNow, "https://app.example/"},
      {restart_note(kNow, "https://app.example/x"), kNow + kRestartNoteLifetimeSeconds + 1,
       std::nullopt},
      {restart_note(kNow, "https://app.example/x"), kNow - 1, std::nullopt},
      {restart_note(kNow, "https://evil.example/x"), kNow, std::nullopt},
      {restart_note(kNow, "https://app.example.evil.example/x"), kNow, std::nullopt},
      {restart_note(kNow, "nib://localhost/index.html"), kNow, std::nullopt},
      // What could leave the origin or break out of the script's quotes goes to the root.
      {restart_note(kNow, "https://app.example/a');alert(1)//"), kNow, "https://app.example/"},
      {restart_note(kNow, "https://app.example//evil.example/"), kNow,
       "https://app.example/evil.example/"},
      {"1798761600 https://app.example/x", kNow, std::nullopt},
      {"soon https://app.example/x\n", kNow, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(restart_address(c.note, c.now, kOrigin), c.expected) << c.note;
  }
}

}  // namespace
}  // namespace nib::update
