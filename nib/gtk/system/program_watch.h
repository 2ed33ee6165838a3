#pragma once

#include <glib.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "nib/update/program_replacement.h"

namespace nib::gtk {

// Watches the running program's file (or `watched`, the AppImage it runs from, when given): when
// a package upgrade or the image's own update has put another executable at its path, calls
// `replaced` on the event loop, once for each new file. Looks every second (one stat of one
// path).
class ProgramWatch {
 public:
  explicit ProgramWatch(std::function<void()> replaced, const std::filesystem::path& watched = {});
  ~ProgramWatch();
  ProgramWatch(const ProgramWatch&) = delete;
  ProgramWatch& operator=(const ProgramWatch&) = delete;

  // The path the running program (or the watched image) was started from (empty when it cannot
  // be read).
  const std::filesystem::path& path() const { return path_; }

 private:
  static gboolean on_tick(gpointer self);

  std::function<void()> replaced_;
  std::filesystem::path path_;
  update::FileIdentity running_;
  std::optional<update::FileIdentity> offered_;
  guint source_ = 0;
};

}  // namespace nib::gtk
