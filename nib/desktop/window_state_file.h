#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "nib/desktop/window_placement.h"

namespace nib {

// The name of the remembered window's file in the application's data folder.
inline constexpr std::string_view kWindowStateFileName = "window-state";

// The file's text: a first line naming the format, then one "key=value" line per field.
//   nib-window 1
//   x=100
//   y=80
//   width=1200
//   height=800
//   maximized=0
//   fullscreen=0
std::string format_window_state(const WindowPlacement& placement);

// The placement a file's text holds, or nothing when the text is not exactly that format (a
// missing or repeated field, an unknown one, a number out of range, more than a few hundred
// bytes): such a file is ignored and replaced on the next save.
std::optional<WindowPlacement> parse_window_state(std::string_view text);

// The placement saved in `file`, or nothing when it is missing, unreadable or malformed.
std::optional<WindowPlacement> read_window_state(const std::filesystem::path& file);

// Replaces `file` with `contents` atomically: the text goes to a temporary file beside it,
// which is then renamed over it, so a crash leaves the old file or the new one, never a part.
// Creates the folder when it is missing. Answers what failed, with the path, or nothing.
std::optional<std::string> write_file_atomically(const std::filesystem::path& file,
                                                 std::string_view contents);

}  // namespace nib
