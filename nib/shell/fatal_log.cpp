/*
 * Ties the shared log-file helpers to the fatal log's names, leaving line format and appending to
 * them.
 */
#include "nib/shell/fatal_log.h"

namespace nib {

std::string fatal_log_line(std::string_view message, std::chrono::system_clock::time_point when,
                           std::uintmax_t limit) {
  return log_line(message, when, limit);
}

bool append_fatal_log(const std::filesystem::path& folder, std::string_view message,
                      std::chrono::system_clock::time_point when, std::uintmax_t limit) {
  // Order matters: the current file's name, then the older one's.
  return append_log_line(folder, {kFatalLogName, kOldFatalLogName}, message, when, limit);
}

}  // namespace nib
