#pragma once

#include <webkit2/webkit2.h>

namespace nib::gtk {

// The program's own find bar above the page: a search entry, the number of matches,
// previous/next buttons and a close button. Searches are case-insensitive, wrap around and
// highlight every match in the page (the engine's find controller). Enter and Shift+Enter in
// the entry go to the next and previous match, Escape closes the bar.
class FindBar {
 public:
  explicit FindBar(WebKitWebView* view);
  ~FindBar();
  FindBar(const FindBar&) = delete;
  FindBar& operator=(const FindBar&) = delete;

  GtkWidget* widget() const { return bar_; }
  bool is_open() const { return gtk_widget_get_visible(bar_) != FALSE; }

  // Shows the bar and puts the focus in its entry, its text selected.
  void open();
  // Hides the bar, removes the highlights and gives the focus back to the page.
  void close();
  void next();
  void previous();

 private:
  static void on_changed(GtkSearchEntry* entry, gpointer self);
  static gboolean on_entry_key(GtkWidget* entry, GdkEventKey* event, gpointer self);
  static void on_counted(WebKitFindController* controller, guint count, gpointer self);
  static void on_failed(WebKitFindController* controller, gpointer self);
  void show_count(unsigned count);

  WebKitWebView* view_;
  WebKitFindController* finder_;
  GtkWidget* bar_;
  GtkEntry* entry_;
  GtkLabel* count_;
};

}  // namespace nib::gtk
