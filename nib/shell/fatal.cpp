#include "nib/shell/fatal.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "nib/shell/fatal_log.h"

namespace nib {
namespace {

std::optional<std::filesystem::path>& log_folder() {
  static std::optional<std::filesystem::path> folder;
  return folder;
}

std::function<void(std::string_view)>& notice() {
  static std::function<void(std::string_view)> shown;
  return shown;
}

}  // namespace

void log_error(std::string_view message) {
  std::fwrite(message.data(), 1, message.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  if (log_folder()) {
    (void)append_fatal_log(*log_folder(), message, std::chrono::system_clock::now());
  }
}

void fatal_error(std::string_view message) {
  log_error(message);
  // Taken out first: a failure inside the notice itself ends the process without a second one.
  if (auto show = std::exchange(notice(), nullptr)) {
    show(message);
  }
  // No destructors: the event loop and the web engine may be in the middle of a callback.
  std::_Exit(kFatalExitStatus);
}

void log_fatal_errors_in(std::optional<std::filesystem::path> folder) {
  log_folder() = std::move(folder);
}

void show_fatal_errors_with(std::function<void(std::string_view message)> shown) {
  notice() = std::move(shown);
}

}  // namespace nib
