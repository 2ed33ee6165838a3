#pragma once

#include <webkit2/webkit2.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

namespace nib::gtk {

// Saves a web view's downloads (a link with the download attribute, an attachment, a blob) to
// the user's Downloads folder without asking: under a name of their own that never overwrites a
// file ("name (1).ext"), written under a partial name until complete. A bar below the page shows
// each download with its name, a progress bar and Cancel; a finished one offers to show the file
// in the file manager, a failed one says why. Only the last few finished rows stay
// (download_rows.h).
class DownloadBar {
 public:
  DownloadBar();
  ~DownloadBar();
  DownloadBar(const DownloadBar&) = delete;
  DownloadBar& operator=(const DownloadBar&) = delete;

  GtkWidget* widget() const { return GTK_WIDGET(bar_); }

  // Takes over a download the web view started.
  void add(WebKitDownload* download);

  // The folder downloads go to: the user's Downloads folder (~/Downloads when none is set up),
  // created when missing.
  static std::filesystem::path folder();

  // Names of downloads under way, reserved so that two of one name never share a file.
  std::set<std::string>& reserved() { return reserved_; }

  // Hides the bar once it has no row left.
  void row_removed();
  // The number of a row's finish (saved or failed), counting up.
  std::uint64_t row_finished();
  // Removes the finished rows but the last few to finish.
  void drop_old_rows();

 private:
  GtkBox* bar_;
  std::set<std::string> reserved_;
  std::uint64_t finishes_ = 0;
};

}  // namespace nib::gtk
