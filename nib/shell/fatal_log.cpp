/*
 * Turns a fatal error into one timestamped line and appends it to a log file kept within a size
 * limit. append_fatal_log passes its own limit to fatal_log_line, so the line is already cut when
 * its length counts towards replacing the full file. Failures of the folder and file steps before
 * the write go into an error code and do not stop it; the state of the stream after the flush
 * decides the result.
 */
#include "nib/shell/fatal_log.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <system_error>

namespace nib {

std::string fatal_log_line(std::string_view message, std::chrono::system_clock::time_point when,
                           std::uintmax_t limit) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
#ifdef _WIN32
  gmtime_s(&utc, &seconds);
#else
  gmtime_r(&seconds, &utc);
#endif
  char stamp[32] = {};
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ ", &utc);
  std::string line(stamp);
  for (const char c : message) {
    line.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c);
  }
  // The one extra byte is the line break added at the end.
  if (line.size() + 1 > limit) {
    line.resize(limit > 0 ? limit - 1 : 0);
    // Never end inside a UTF-8 sequence: drop a last character whose bytes were cut.
    std::size_t start = line.size();
    while (start > 0 && (static_cast<unsigned char>(line[start - 1]) & 0xc0) == 0x80) {
      --start;
    }
    if (start > 0) {
      const auto lead = static_cast<unsigned char>(line[start - 1]);
      // The lead byte tells how long the character should be. If the cut leaves only C3 of the
      // pair C3 A9, one byte is present where two are needed, so it is dropped; the full pair
      // stays.
      const std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
      if (line.size() - (start - 1) < length) {
        line.resize(start - 1);
      }
    }
  }
  line.push_back('\n');
  return line;
}

bool append_fatal_log(const std::filesystem::path& folder, std::string_view message,
                      std::chrono::system_clock::time_point when, std::uintmax_t limit) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::string line = fatal_log_line(message, when, limit);
  const std::filesystem::path log = folder / kFatalLogName;
  const std::uintmax_t size = std::filesystem::file_size(log, error);
  // A log that does not exist yet sets the error, so there is nothing to rename.
  if (!error && size + line.size() > limit) {
    std::filesystem::rename(log, folder / kOldFatalLogName, error);
    if (error) {
      // The old file cannot be replaced: start afresh rather than grow past the limit.
      std::filesystem::remove(log, error);
    }
  }
  std::ofstream file(log, std::ios::binary | std::ios::app);
  file.write(line.data(), static_cast<std::streamsize>(line.size()));
  file.flush();
  return file.good();
}

}  // namespace nib
