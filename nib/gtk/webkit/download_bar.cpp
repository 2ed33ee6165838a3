/*
 * Runs each download from choosing its name to its finished row. A DownloadRow belongs to its own
 * widget as object data, so destroying the widget deletes the row, and the row follows the
 * download through WebKit's signals. on_decide_destination picks and reserves a final name but
 * sends the data to a partial file; on_finished moves that into place, and on_failed deletes it.
 * The rows share the bar's set of reserved paths and its finish counter, so the DownloadBar must
 * outlive them. Both ends of a download go through finish_row, except a cancelled one, whose row
 * just disappears.
 */
#include "nib/gtk/webkit/download_bar.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "nib/browsing/download_name.h"
#include "nib/browsing/download_rows.h"
#include "nib/browsing/download_texts.h"
#include "nib/gtk/system/gobject_ref.h"
#include "nib/gtk/system/show_in_folder.h"

namespace nib::gtk {
namespace {

// The key under which a row's widget holds its DownloadRow.
constexpr const char* kRowKey = "nib-download-row";

// One download and its row in the bar.
class DownloadRow {
 public:
  DownloadRow(DownloadBar& bar, WebKitDownload* download)
      : bar_(bar),
        download_(GObjectRef<WebKitDownload>::retain(download)),
        row_(GTK_BOX(gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8))),
        label_(GTK_LABEL(
            gtk_label_new(std::string(texts::word(texts::Key::download_starting)).c_str()))),
        progress_(GTK_PROGRESS_BAR(gtk_progress_bar_new())),
        action_(GTK_BUTTON(gtk_button_new_with_label(
            std::string(texts::word(texts::Key::download_cancel)).c_str()))),
        close_(GTK_BUTTON(
            gtk_button_new_from_icon_name("window-close-symbolic", GTK_ICON_SIZE_BUTTON))) {
    gtk_label_set_ellipsize(label_, PANGO_ELLIPSIZE_MIDDLE);
    gtk_label_set_xalign(label_, 0.0F);
    gtk_widget_set_hexpand(GTK_WIDGET(label_), TRUE);
    gtk_widget_set_valign(GTK_WIDGET(progress_), GTK_ALIGN_CENTER);
    gtk_widget_set_size_request(GTK_WIDGET(progress_), 160, -1);
    // Keeps the close button hidden through the gtk_widget_show_all in add(); finish_row shows it
    // once there is nothing left to cancel.
    gtk_widget_set_no_show_all(GTK_WIDGET(close_), TRUE);
    gtk_button_set_relief(close_, GTK_RELIEF_NONE);
    gtk_box_pack_start(row_, GTK_WIDGET(label_), TRUE, TRUE, 0);
    gtk_box_pack_start(row_, GTK_WIDGET(progress_), FALSE, FALSE, 0);
    gtk_box_pack_start(row_, GTK_WIDGET(action_), FALSE, FALSE, 0);
    gtk_box_pack_start(row_, GTK_WIDGET(close_), FALSE, FALSE, 0);
    g_signal_connect(action_, "clicked", G_CALLBACK(on_action), this);
    g_signal_connect(close_, "clicked", G_CALLBACK(on_close), this);
    g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), this);
    g_signal_connect(download, "notify::estimated-progress", G_CALLBACK(on_progress), this);
    g_signal_connect(download, "failed", G_CALLBACK(on_failed), this);
    g_signal_connect(download, "finished", G_CALLBACK(on_finished), this);
  }

  // The download can outlive the row, so its signals must stop pointing here. This matters after a
  // cancellation, when "finished" still follows the "failed" that deleted the row.
  ~DownloadRow() {
    g_signal_handlers_disconnect_by_data(download_.get(), this);
    release_name();
  }

  DownloadRow(const DownloadRow&) = delete;
  DownloadRow& operator=(const DownloadRow&) = delete;

  GtkWidget* widget() const { return GTK_WIDGET(row_); }
  const DownloadRowFinish& finish() const { return finish_; }
  // Takes the row out of the bar; deletes it.
  void remove() {
    // Taken into a local because bar_ is gone once the widget's destruction has deleted this row.
    DownloadBar& bar = bar_;
    gtk_widget_destroy(widget());  // deletes this row (see add())
    bar.row_removed();
  }

 private:
  enum class State { running, done, failed };

  // Chooses where the download is written. If "report.pdf" is already there, name_ becomes "report
  // (1).pdf", and the data goes to the partial name made from that. Returning TRUE tells WebKit
  // that the destination has been handled.
  static gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer self) {
    auto* row = static_cast<DownloadRow*>(self);
    row->folder_ = DownloadBar::folder();
    row->base_name_ = download_file_name(suggested != nullptr ? suggested : "");
    row->name_ = free_file_name(row->base_name_,
                                [row](const std::string& name) { return row->taken(name); });
    row->final_path_ = row->folder_ / row->name_;
    row->partial_path_ = row->folder_ / partial_file_name(row->name_);
    // Reserved at once, because the final name does not exist on disk until the end and a second
    // download of that name would otherwise choose it too.
    row->bar_.reserved().insert(row->final_path_.string());
    gchar* uri = g_filename_to_uri(row->partial_path_.c_str(), nullptr, nullptr);
    webkit_download_set_allow_overwrite(download, FALSE);
    webkit_download_set_destination(download, uri);
    g_free(uri);
    row->show_progress(0.0);
    return TRUE;
  }

  static void on_progress(WebKitDownload* download, GParamSpec* /*property*/, gpointer self) {
    static_cast<DownloadRow*>(self)->show_progress(
        webkit_download_get_estimated_progress(download));
  }

  // May run before a destination was chosen: the paths are then empty, so there is nothing to
  // remove or release, and shown_name() falls back to "download".
  static void on_failed(WebKitDownload* /*download*/, GError* error, gpointer self) {
    auto* row = static_cast<DownloadRow*>(self);
    std::error_code ignored;
    std::filesystem::remove(row->partial_path_, ignored);  // never left behind
    row->release_name();
    if (g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER)) {
      row->state_ = State::failed;
      row->remove();  // cancelled on purpose: nothing to report; deletes `row`
      return;
    }
    row->state_ = State::failed;
    row->finish_row(texts::download_failed(row->shown_name(), error->message));
  }

  // WebKit emits "finished" after a failure as well, so only a row still running gets its file
  // moved.
  static void on_finished(WebKitDownload* /*download*/, gpointer self) {
    auto* row = static_cast<DownloadRow*>(self);
    if (row->state_ != State::running) {
      return;  // "failed" came first
    }
    if (auto problem = row->move_into_place()) {
      row->state_ = State::failed;
      // move_into_place may have changed name_, so the texts are made after it and give the name
      // actually used.
      row->finish_row(texts::download_failed(row->name_, *problem));
      return;
    }
    row->state_ = State::done;
    row->finish_row(texts::download_done(row->name_));
    // The former Cancel button now opens the folder. finish_row has hidden it, so it is shown
    // again, after its label has changed.
    gtk_button_set_label(row->action_,
                         std::string(texts::word(texts::Key::download_show_in_folder)).c_str());
    gtk_widget_show(GTK_WIDGET(row->action_));
  }

  static void on_action(GtkButton* /*button*/, gpointer self) {
    auto* row = static_cast<DownloadRow*>(self);
    if (row->state_ == State::running) {
      // The row is not removed here: the cancellation comes back as "failed" with the cancelled
      // code, and on_failed cleans up.
      webkit_download_cancel(row->download_.get());
    } else if (row->state_ == State::done) {
      show_in_folder(row->final_path_);
    }
  }

  static void on_close(GtkButton* /*button*/, gpointer self) {
    static_cast<DownloadRow*>(self)->remove();
  }

  std::string shown_name() const { return name_.empty() ? std::string("download") : name_; }

  void show_progress(double fraction) {
    gtk_progress_bar_set_fraction(progress_, fraction);
    gtk_label_set_text(label_, texts::download_progress(shown_name(), fraction).c_str());
  }

  void finish_row(const std::string& text) {
    gtk_label_set_text(label_, text.c_str());
    gtk_widget_hide(GTK_WIDGET(progress_));
    gtk_widget_hide(GTK_WIDGET(action_));
    gtk_widget_show(GTK_WIDGET(close_));
    // The number must be taken before old rows are dropped, so that this row counts as the latest
    // finish.
    finish_ = bar_.row_finished();
    bar_.drop_old_rows();  // this row, the last to finish, stays
  }

  // Renames the partial file to its final name, never over an existing file: a hard link
  // fails when the name is taken (then the next free number is used), and the partial name is
  // removed after. The error text on failure.
  std::optional<std::string> move_into_place() {
    // Released while final_path_ is still the reserved path; the loop may change it, and
    // release_name would then look for the wrong one.
    release_name();
    // Bounds the retries in case other programs keep taking the names; after the last one the
    // "file exists" error is reported.
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      // link() checks and creates in one step, so a file that appears at the last moment is not
      // overwritten.
      if (link(partial_path_.c_str(), final_path_.c_str()) == 0) {
        unlink(partial_path_.c_str());
        return std::nullopt;
      }
      if (errno != EEXIST) {
        // A file system without hard links: rename, having checked the name is free.
        std::error_code error;
        if (!std::filesystem::exists(final_path_, error) &&
            std::rename(partial_path_.c_str(), final_path_.c_str()) == 0) {
          return std::nullopt;
        }
        return std::string(g_strerror(errno));
      }
      // Starts again from base_name_, not name_, so that a second clash gives "report (2).pdf" and
      // not "report (1) (1).pdf".
      name_ = free_file_name(base_name_, [this](const std::string& name) { return taken(name); });
      final_path_ = folder_ / name_;
    }
    return std::string(g_strerror(EEXIST));
  }

  // A name is taken if a running download has reserved it or a file has it. The error_code form of
  // exists() does not throw; a path that cannot be examined counts as free.
  bool taken(const std::string& name) const {
    std::error_code error;
    return bar_.reserved().contains((folder_ / name).string()) ||
           std::filesystem::exists(folder_ / name, error);
  }

  void release_name() { bar_.reserved().erase(final_path_.string()); }

  DownloadBar& bar_;
  GObjectRef<WebKitDownload> download_;
  // These widgets are owned by the row's box, which lives at least as long as this object, so
  // plain pointers are enough.
  GtkBox* row_;
  GtkLabel* label_;
  GtkProgressBar* progress_;
  GtkButton* action_;
  GtkButton* close_;
  State state_ = State::running;
  DownloadRowFinish finish_;  // the number of its finish, once finished
  std::filesystem::path folder_;
  std::string base_name_;  // the suggested name made safe
  std::string name_;       // the name saved under
  std::filesystem::path final_path_;
  std::filesystem::path partial_path_;
};

}  // namespace

DownloadBar::DownloadBar() : bar_(GTK_BOX(gtk_box_new(GTK_ORIENTATION_VERTICAL, 4))) {
  // Turns the floating reference into one of the bar's own, so that the widget survives being
  // taken out of its container.
  g_object_ref_sink(bar_);
  gtk_container_set_border_width(GTK_CONTAINER(bar_), 6);
  // A show_all on the window must not reveal an empty bar; add() shows it with the first download.
  gtk_widget_set_no_show_all(GTK_WIDGET(bar_), TRUE);
}

// If this is the last reference, the remaining rows are deleted here and still use reserved_,
// which exists until this body has ended.
DownloadBar::~DownloadBar() {
  g_object_unref(bar_);
}

void DownloadBar::add(WebKitDownload* download) {
  auto* row = new DownloadRow(*this, download);
  // The row lives as long as its widget.
  g_object_set_data_full(G_OBJECT(row->widget()), kRowKey, row,
                         [](gpointer data) { delete static_cast<DownloadRow*>(data); });
  gtk_box_pack_start(bar_, row->widget(), FALSE, FALSE, 0);
  gtk_widget_show_all(row->widget());
  gtk_widget_show(GTK_WIDGET(bar_));
}

// Counts from 0: the first row to finish gets 0 and the next 1, so a higher number means a later
// finish.
std::uint64_t DownloadBar::row_finished() {
  return finishes_++;
}

// Collects the rows before removing any, since remove() changes the container. Both vectors are
// filled in step, so an index into finishes is also one into rows: with a running row, then one
// that finished as 0, index 1 means the second row in both. Removing a row deletes only that one,
// so the other pointers stay valid.
void DownloadBar::drop_old_rows() {
  GList* children = gtk_container_get_children(GTK_CONTAINER(bar_));
  std::vector<DownloadRow*> rows;
  std::vector<DownloadRowFinish> finishes;
  for (GList* child = children; child != nullptr; child = child->next) {
    auto* row = static_cast<DownloadRow*>(g_object_get_data(G_OBJECT(child->data), kRowKey));
    if (row != nullptr) {
      rows.push_back(row);
      finishes.push_back(row->finish());
    }
  }
  g_list_free(children);
  for (std::size_t dropped : download_rows_to_drop(finishes)) {
    rows[dropped]->remove();
  }
}

void DownloadBar::row_removed() {
  GList* rows = gtk_container_get_children(GTK_CONTAINER(bar_));
  // An empty GList is a null pointer, so this means that the last row has gone.
  if (rows == nullptr) {
    gtk_widget_hide(GTK_WIDGET(bar_));
  }
  g_list_free(rows);
}

std::filesystem::path DownloadBar::folder() {
  const char* configured = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  std::filesystem::path folder;
  // A Downloads setting equal to the home folder counts as not set up: with the home /home/u, both
  // no setting and /home/u give /home/u/Downloads, which keeps files from being scattered in the
  // home folder.
  if (configured != nullptr && std::filesystem::path(configured) != g_get_home_dir()) {
    folder = configured;
  } else {
    folder = std::filesystem::path(g_get_home_dir()) / "Downloads";
  }
  g_mkdir_with_parents(folder.c_str(), 0755);
  return folder;
}

}  // namespace nib::gtk
