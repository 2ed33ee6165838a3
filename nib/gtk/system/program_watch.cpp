/*
 * Records the device and inode of the starting file, then compares them with whatever lies at the
 * same path on each timer tick. The constructor starts the timer only if that first lookup
 * succeeds; otherwise the path stays empty and nothing is watched. The destructor removes the
 * timer, which holds a raw pointer to the object.
 */
#include "nib/gtk/system/program_watch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace nib::gtk {
namespace {

update::FileIdentity identity_of(const struct stat& status) {
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace

ProgramWatch::ProgramWatch(std::function<void()> replaced, const std::filesystem::path& watched)
    : replaced_(std::move(replaced)) {
  std::error_code error;
  // The running file, even once another has taken its path.
  path_ = watched.empty() ? std::filesystem::read_symlink("/proc/self/exe", error) : watched;
  struct stat status {};
  if (error || stat(watched.empty() ? "/proc/self/exe" : watched.c_str(), &status) != 0) {
    path_.clear();
    return;
  }
  running_ = identity_of(status);
  source_ = g_timeout_add_seconds(1, on_tick, this);
}

ProgramWatch::~ProgramWatch() {
  if (source_ != 0) {
    g_source_remove(source_);
  }
}

gboolean ProgramWatch::on_tick(gpointer self) {
  auto* watch = static_cast<ProgramWatch*>(self);
  struct stat status {};
  std::optional<update::FileIdentity> on_disk;
  bool executable = false;
  // A path that is missing for a moment leaves on_disk empty and executable false.
  if (stat(watch->path_.c_str(), &status) == 0) {
    on_disk = identity_of(status);
    executable = S_ISREG(status.st_mode) && access(watch->path_.c_str(), X_OK) == 0;
  }
  if (update::offer_restart(watch->running_, on_disk, executable, watch->offered_)) {
    // Stored before the callback, so later ticks compare against this file as already offered.
    watch->offered_ = on_disk;
    watch->replaced_();
  }
  return G_SOURCE_CONTINUE;
}

}  // namespace nib::gtk
