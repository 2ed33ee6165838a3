#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nib::update {

// Which file a path names: its device and inode. A package upgrade puts a new file in place of
// the program's (a rename over it), so the path then names another file than the running one.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;

  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// Whether to offer a restart into the program on disk: when the file at the program's path is an
// executable other than the running one and other than the one a restart was already offered
// for (the user said "Later" to it). Nothing at the path (an upgrade half done, or the program
// removed) offers nothing.
bool offer_restart(const FileIdentity& running, const std::optional<FileIdentity>& on_disk,
                   bool on_disk_executable, const std::optional<FileIdentity>& offered);

// The bar's text, "<product> has been updated" in the shown language; its buttons are
// texts::Key::update_restart_now and texts::Key::update_later.
std::string restart_bar_text(std::string_view product_name);

// The note a restart leaves in the data folder for the program it starts: when it was written
// (seconds since 1970) and the page the user was on.
inline constexpr std::string_view kRestartNoteFileName = "restart-address";
inline constexpr std::int64_t kRestartNoteLifetimeSeconds = 120;

std::string restart_note(std::int64_t now, std::string_view address);

// Writes restart_note(now, address) as kRestartNoteFileName in `folder` (under another name
// first, so a reader never sees half of it). False when it could not be written.
bool write_restart_note(const std::filesystem::path& folder, std::int64_t now,
                        std::string_view address);

// Where the restarted program opens: the note's address when the note is at most
// kRestartNoteLifetimeSeconds old and the address is on the hosted app (`origin`: scheme, host,
// optional port), made safe as a link of the app's own scheme is (nib::link_address: it never
// leaves the origin and can stand inside a quoted script text). Nothing otherwise.
std::optional<std::string> restart_address(std::string_view note, std::int64_t now,
                                           std::string_view origin);

}  // namespace nib::update
