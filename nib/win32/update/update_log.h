#pragma once

#include <filesystem>
#include <string_view>

namespace nib::win32 {

// Appends one line of the update checks (what a check found, what is being installed, what
// failed) to update.log in the program's log folder, beside the fatal errors' log and kept as
// small (nib/shell/log_file.h).
void append_update_log(const std::filesystem::path& log_folder, std::string_view line);

}  // namespace nib::win32
