#pragma once

#include <glib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "nib/update/update_schedule.h"
#include "nib/update/update_settings.h"

namespace nib::gtk {

// The AppImage the program runs from: the path the image's runtime gives in APPIMAGE, when the
// program's package-kind marker says "appimage" and that is an absolute path; empty otherwise.
std::filesystem::path running_appimage();

// Updates of a program running from an AppImage, as the Windows backend's are: when the brand
// names a feed and the image's folder is writable, the feed is read on a background thread once
// the hosted app has loaded and then every 4 hours (update::UpdateSchedule). A release that
// passes every check (update::check_feed, for the "appimage" kind, the state kept in the data
// folder's "update-state") replaces the image (replace_image); the restart bar, which watches
// the image's file, then offers "Restart now". Each check is one line on standard error.
class AppImageUpdates {
 public:
  AppImageUpdates(const update::UpdateSettings& settings, std::filesystem::path image,
                  std::filesystem::path data_folder);
  ~AppImageUpdates();
  AppImageUpdates(const AppImageUpdates&) = delete;
  AppImageUpdates& operator=(const AppImageUpdates&) = delete;

  // A page finished loading in the configured window at `address`.
  void page_loaded(const std::string& address);

 private:
  struct Check;
  static gboolean on_timer(gpointer self);
  static gboolean on_check_done(gpointer check);
  void arm(std::optional<std::chrono::seconds> delay);
  void start_check();

  update::UpdateSettings settings_;
  std::filesystem::path image_;
  std::filesystem::path data_folder_;
  bool on_ = false;
  bool checking_ = false;
  update::UpdateSchedule schedule_;
  guint timer_ = 0;
  // Shared with a running check's thread: reset when this goes, so a late result is dropped.
  std::shared_ptr<AppImageUpdates*> self_;
};

}  // namespace nib::gtk
