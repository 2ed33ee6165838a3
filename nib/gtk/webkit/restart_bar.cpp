/*
 * Builds the hidden update bar and carries out its restart. The program watch shows the bar; the
 * restart button writes the note, records the new program's path, registers an exit handler and
 * closes the window. The handler replaces the process only when the program exits normally, so
 * closing the window and starting the new file are separate steps.
 */
#include "nib/gtk/webkit/restart_bar.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "nib/text/catalogue.h"
#include "nib/update/program_replacement.h"

namespace nib::gtk {
namespace {

// The file started when the program ends after "Restart now".
std::string& restart_program() {
  static std::string path;
  return path;
}

// Runs as an exit handler. A successful execv does not return, so exit handlers registered earlier
// do not run, and the new program gets its path as sole argument, without this run's command line.
void start_restart_program() {
  const std::string& path = restart_program();
  char* const arguments[] = {const_cast<char*>(path.c_str()), nullptr};  // NOLINT
  // Every descriptor the program holds is close-on-exec, its bus name and instance lock too, so
  // the new program claims them afresh.
  execv(path.c_str(), arguments);
  std::fprintf(stderr, "cannot start the updated program %s\n", path.c_str());
}

}  // namespace

RestartBar::RestartBar(const std::string& product_name, std::filesystem::path data_folder,
                       std::function<std::string()> current_address,
                       std::function<void()> close_window, const std::filesystem::path& image)
    : data_folder_(std::move(data_folder)),
      current_address_(std::move(current_address)),
      close_window_(std::move(close_window)),
      bar_(GTK_BOX(gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8))),
      watch_([this] { gtk_widget_show(GTK_WIDGET(bar_)); }, image) {
  // Takes ownership of the floating reference, so the bar stays valid outside a container until
  // the destructor releases it.
  g_object_ref_sink(bar_);
  gtk_container_set_border_width(GTK_CONTAINER(bar_), 6);
  gtk_widget_set_no_show_all(GTK_WIDGET(bar_), TRUE);
  auto* label = GTK_LABEL(gtk_label_new(update::restart_bar_text(product_name).c_str()));
  gtk_label_set_xalign(label, 0.0F);
  gtk_widget_set_hexpand(GTK_WIDGET(label), TRUE);
  auto* restart =
      gtk_button_new_with_label(std::string(texts::word(texts::Key::update_restart_now)).c_str());
  auto* later =
      gtk_button_new_with_label(std::string(texts::word(texts::Key::update_later)).c_str());
  gtk_box_pack_start(bar_, GTK_WIDGET(label), TRUE, TRUE, 0);
  gtk_box_pack_start(bar_, restart, FALSE, FALSE, 0);
  gtk_box_pack_start(bar_, later, FALSE, FALSE, 0);
  g_signal_connect(restart, "clicked", G_CALLBACK(on_restart), this);
  g_signal_connect(later, "clicked", G_CALLBACK(on_later), this);
  // The bar itself stays hidden (no_show_all) until an upgrade shows it.
  for (GtkWidget* part : {GTK_WIDGET(label), restart, later}) {
    // The watch shows the bar alone, and show_all skips it with its children, so each part must be
    // visible beforehand.
    gtk_widget_show(part);
  }
}

RestartBar::~RestartBar() {
  g_object_unref(bar_);
}

void RestartBar::on_restart(GtkButton* /*button*/, gpointer self) {
  auto* bar = static_cast<RestartBar*>(self);
  if (bar->watch_.path().empty()) {
    return;
  }
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  if (!update::write_restart_note(bar->data_folder_, now, bar->current_address_())) {
    std::fprintf(stderr, "cannot keep the page for the restart in %s\n",
                 bar->data_folder_.c_str());  // the new program then opens the hosted app
  }
  // A second click keeps the first path and does not register the handler again. This call also
  // constructs the static string before std::atexit, so the string is destroyed after the handler
  // has used it.
  if (restart_program().empty()) {
    restart_program() = bar->watch_.path().string();
    std::atexit(start_restart_program);
  }
  gtk_widget_hide(GTK_WIDGET(bar->bar_));
  // Comes last, after the address was read and the handler registered; nothing of the bar is used
  // afterwards.
  bar->close_window_();
}

void RestartBar::on_later(GtkButton* /*button*/, gpointer self) {
  gtk_widget_hide(GTK_WIDGET(static_cast<RestartBar*>(self)->bar_));
}

}  // namespace nib::gtk
