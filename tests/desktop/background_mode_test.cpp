/*
 * Checks the rules that keep an app running without a window: when closing hides instead, what the
 * tray menu offers, and how the program is started at login. Login start has two forms, a desktop
 * entry file and a command line for the Run key, and both pass --hidden. The decisions and texts
 * come from plain functions that are compared directly; only the test that writes and removes the
 * entry touches the disk.
 */
#include "nib/desktop/background_mode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace nib {
namespace {

TEST(BackgroundModeTest, OnlyTheConfiguredWindowOfABackgroundAppWithATrayHides) {
  const CloseFacts hides{.run_in_background = true, .tray_shown = true, .configured_window = true};
  EXPECT_EQ(close_choice(hides), CloseChoice::hide);
  struct Case {
    const char* name;
    CloseFacts facts;
  };
  // Each row differs from the hiding set above in one fact: the first three leave out one that is
  // needed, the last two add one that forbids hiding. So any one of the five alone is enough to
  // close the window.
  const Case closes[] = {
      {"built without it", {.tray_shown = true, .configured_window = true}},
      {"no watcher took the icon", {.run_in_background = true, .configured_window = true}},
      {"an app window", {.run_in_background = true, .tray_shown = true}},
      {"quitting",
       {.run_in_background = true,
        .tray_shown = true,
        .configured_window = true,
        .quitting = true}},
      {"the session ends",
       {.run_in_background = true,
        .tray_shown = true,
        .configured_window = true,
        .session_ending = true}},
  };
  for (const Case& c : closes) {
    EXPECT_EQ(close_choice(c.facts), CloseChoice::close) << c.name;
  }
}

TEST(BackgroundModeTest, TheMenuNamesTheProductAndChecksStartAtLogin) {
  // Both values are tried, to show that only the check mark follows the setting while labels and
  // order stay the same.
  for (bool at_login : {false, true}) {
    const auto menu = tray_menu("Ledger Lark", at_login);
    // Stops the test on a wrong size, since the lines below index the entries.
    ASSERT_EQ(menu.size(), 3U);
    EXPECT_EQ(menu[0].choice, TrayChoice::show);
    EXPECT_EQ(menu[0].label, "Show Ledger Lark");
    EXPECT_FALSE(menu[0].check);
    EXPECT_EQ(menu[1].choice, TrayChoice::start_at_login);
    EXPECT_EQ(menu[1].label, "Start at login");
    EXPECT_TRUE(menu[1].check);
    EXPECT_EQ(menu[1].checked, at_login);
    EXPECT_EQ(menu[2].choice, TrayChoice::quit);
    EXPECT_EQ(menu[2].label, "Quit Ledger Lark");
  }
}

TEST(BackgroundModeTest, TheAutostartEntryStartsTheProgramHidden) {
  EXPECT_EQ(autostart_entry_path("/home/u/.config", "com.example.lark"),
            std::filesystem::path("/home/u/.config/autostart/com.example.lark.desktop"));
  struct Case {
    const char* program;
    const char* exec;
  };
  // A plain path stays bare; a space, a dollar sign or a percent sign brings quotes. Inside them $
  // gets a backslash and % is doubled, because a single % starts a field code in an Exec line.
  // --hidden stays outside the quotes so that it remains an argument of its own.
  const Case cases[] = {
      {"/usr/bin/lark", "Exec=/usr/bin/lark --hidden\n"},
      {"/opt/My Apps/lark $1", "Exec=\"/opt/My Apps/lark \\$1\" --hidden\n"},
      {"/tmp/100%/lark", "Exec=\"/tmp/100%%/lark\" --hidden\n"},
  };
  for (const Case& c : cases) {
    // The line break in the name must come out as a space, or the rest of the name would become a
    // line of its own in the entry.
    const std::string text = autostart_entry_text("Ledger\nLark", "com.example.lark", c.program);
    // rfind from position 0 can match only at the very start, so this is a prefix check.
    EXPECT_EQ(text.rfind("[Desktop Entry]\nType=Application\n", 0), 0U) << text;
    EXPECT_NE(text.find("\nName=Ledger Lark\n"), std::string::npos) << text;
    EXPECT_NE(text.find(c.exec), std::string::npos) << text;
    EXPECT_NE(text.find("\nIcon=com.example.lark\n"), std::string::npos) << text;
  }
}

TEST(BackgroundModeTest, StartAtLoginWritesAndRemovesTheEntry) {
  const auto home = std::filesystem::path(::testing::TempDir()) / "background-mode-config";
  // Clears leftovers of an earlier run. It also means the autostart folder does not exist yet, so
  // switching on has to create it.
  std::filesystem::remove_all(home);
  const auto entry = autostart_entry_path(home, "com.example.lark");
  ASSERT_TRUE(set_start_at_login(entry, true, "entry text"));
  std::ifstream in(entry);
  std::stringstream read;
  read << in.rdbuf();
  EXPECT_EQ(read.str(), "entry text");
  ASSERT_TRUE(set_start_at_login(entry, false, ""));
  EXPECT_FALSE(std::filesystem::exists(entry));
  EXPECT_TRUE(set_start_at_login(entry, false, ""));  // already gone
  std::filesystem::remove_all(home);
}

TEST(BackgroundModeTest, TheRunKeyCommandQuotesTheProgramAndStartsItHidden) {
  struct Case {
    const char* program;
    const char* command;
  };
  // Unlike the Exec line, this command is quoted even when the path has no space. The bytes of a
  // non-ASCII path, here a UTF-8 letter, pass through unchanged.
  const Case cases[] = {
      {"C:\\Apps\\lark.exe", "\"C:\\Apps\\lark.exe\" --hidden"},
      {"C:\\Program Files\\Ledger Lark\\lark.exe",
       "\"C:\\Program Files\\Ledger Lark\\lark.exe\" --hidden"},
      {"C:\\Users\\J\xc3\xbcrgen\\lark.exe", "\"C:\\Users\\J\xc3\xbcrgen\\lark.exe\" --hidden"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run_key_command(c.program), c.command);
  }
}

}  // namespace
}  // namespace nib
