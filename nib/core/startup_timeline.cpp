/*
 * Appends timestamped start-up steps to a log file, opened on the first call and kept open;
 * without a usable file each call writes nothing.
 */
#include "nib/core/startup_timeline.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace nib {
namespace {

std::FILE* timeline_file() {
  static std::FILE* const file = [] {
    const char* path = std::getenv("NIB_STARTUP_TIMELINE");  // NOLINT(concurrency-mt-unsafe)
    return path != nullptr ? std::fopen(path, "ae") : nullptr;
  }();
  return file;
}

}  // namespace

void startup_mark(std::string_view step, std::string_view detail) {
  // Taken before the lock, so waiting for another thread does not delay the recorded time; lines
  // may therefore be slightly out of order.
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  static std::mutex lock;
  const std::scoped_lock guard(lock);
  std::FILE* file = timeline_file();
  if (file == nullptr) {
    return;
  }
  std::fprintf(file, "%lld %.*s%s%.*s\n",
               static_cast<long long>(std::chrono::nanoseconds(now).count()),
               static_cast<int>(step.size()), step.data(), detail.empty() ? "" : " ",
               static_cast<int>(detail.size()), detail.data());
  std::fflush(file);
}

}  // namespace nib
