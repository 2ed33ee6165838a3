#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace nib {

// A log file of the log folder, and the name it is renamed to when it is full (the older one is
// then dropped).
struct LogFile {
  std::string_view name;
  std::string_view old_name;
};

// The most a log file holds; with the older file, the folder never holds more than twice this.
inline constexpr std::uintmax_t kLogFileLimit = std::uintmax_t{64} * 1024;

// One line of a log: the time in UTC ("2026-12-15T02:57:58Z"), a space and the message, with
// its control characters (line breaks included) as spaces and its end cut so the line fits in
// `limit` bytes.
std::string log_line(std::string_view message, std::chrono::system_clock::time_point when,
                     std::uintmax_t limit = kLogFileLimit);

// Appends `message` with its time to `file` in `folder` (created when missing). When the line
// would take the file past `limit`, the file first takes its old name. Returns false when
// nothing could be written.
bool append_log_line(const std::filesystem::path& folder, const LogFile& file,
                     std::string_view message, std::chrono::system_clock::time_point when,
                     std::uintmax_t limit = kLogFileLimit);

}  // namespace nib
