#include "nib/win32/update/update_log.h"

#include <chrono>

#include "nib/shell/log_file.h"

namespace nib::win32 {

void append_update_log(const std::filesystem::path& log_folder, std::string_view line) {
  constexpr LogFile kUpdateLog{"update.log", "update.log.1"};
  // A line that cannot be written is lost: the checks go on without their log.
  (void)append_log_line(log_folder, kUpdateLog, line, std::chrono::system_clock::now());
}

}  // namespace nib::win32
