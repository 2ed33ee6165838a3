#include "nib/shell/log_file.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <system_error>

namespace nib {

std::string log_line(std::string_view message, std::chrono::system_clock::time_point when,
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
  if (line.size() + 1 > limit) {
    line.resize(limit > 0 ? limit - 1 : 0);
    // Never end inside a UTF-8 sequence: drop a last character whose bytes were cut.
    std::size_t start = line.size();
    while (start > 0 && (static_cast<unsigned char>(line[start - 1]) & 0xc0) == 0x80) {
      --start;
    }
    if (start > 0) {
      const auto lead = static_cast<unsigned char>(line[start - 1]);
      const std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
      if (line.size() - (start - 1) < length) {
        line.resize(start - 1);
      }
    }
  }
  line.push_back('\n');
  return line;
}

bool append_log_line(const std::filesystem::path& folder, const LogFile& file,
                     std::string_view message, std::chrono::system_clock::time_point when,
                     std::uintmax_t limit) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::string line = log_line(message, when, limit);
  const std::filesystem::path log = folder / file.name;
  const std::uintmax_t size = std::filesystem::file_size(log, error);
  if (!error && size + line.size() > limit) {
    std::filesystem::rename(log, folder / file.old_name, error);
    if (error) {
      // The old file cannot be replaced: start afresh rather than grow past the limit.
      std::filesystem::remove(log, error);
    }
  }
  std::ofstream out(log, std::ios::binary | std::ios::app);
  out.write(line.data(), static_cast<std::streamsize>(line.size()));
  out.flush();
  return out.good();
}

}  // namespace nib
