#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "nib/shell/log_file.h"

namespace nib {

// The file in the log folder that fatal errors are appended to, and the one it is renamed to
// when it is full (the older one is then dropped).
inline constexpr std::string_view kFatalLogName = "fatal.log";
inline constexpr std::string_view kOldFatalLogName = "fatal.log.1";

inline constexpr std::uintmax_t kFatalLogLimit = kLogFileLimit;

// One line of the log (log_line).
std::string fatal_log_line(std::string_view message, std::chrono::system_clock::time_point when,
                           std::uintmax_t limit = kFatalLogLimit);

// Appends `message` with its time to fatal.log in `folder` (created when missing). When the
// line would take the file past `limit`, fatal.log first becomes fatal.log.1. Returns false when
// nothing could be written (the caller is ending the process and has no one else to tell).
bool append_fatal_log(const std::filesystem::path& folder, std::string_view message,
                      std::chrono::system_clock::time_point when,
                      std::uintmax_t limit = kFatalLogLimit);

}  // namespace nib
