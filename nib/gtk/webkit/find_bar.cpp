/*
 * Builds a GTK search bar and ties it to the web view's find controller. A change of text in the
 * entry starts a search and a separate count; the controller answers later through signals, which
 * end in the count label. Keys and buttons share next() and previous(), which step through the
 * search already under way. The entry's text is the one record of what is being looked for, and it
 * outlasts closing the bar.
 */
#include "nib/gtk/webkit/find_bar.h"

#include <string>

#include "nib/browsing/find_texts.h"

namespace nib::gtk {
namespace {

// Shared by the search and the count, so that the number shown follows the same matching rules as
// the highlights.
constexpr guint kFindOptions =
    WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND;

// A button with an icon and no label: a screen reader names it by its tooltip, as a sighted user
// reads it.
GtkWidget* icon_button(const char* icon, std::string_view tooltip) {
  GtkWidget* button = gtk_button_new_from_icon_name(icon, GTK_ICON_SIZE_BUTTON);
  gtk_button_set_relief(GTK_BUTTON(button), GTK_RELIEF_NONE);
  // A string_view need not end in a null character, which the C calls below rely on.
  const std::string text(tooltip);
  gtk_widget_set_tooltip_text(button, text.c_str());
  atk_object_set_name(gtk_widget_get_accessible(button), text.c_str());
  return button;
}

const char* text_of(GtkEntry* entry) {
  return gtk_entry_get_text(entry);
}

}  // namespace

FindBar::FindBar(WebKitWebView* view)
    : view_(view),
      finder_(webkit_web_view_get_find_controller(view)),
      bar_(gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4)),
      entry_(GTK_ENTRY(gtk_search_entry_new())),
      count_(GTK_LABEL(gtk_label_new(""))) {
  // Takes over the new widget's floating reference, so the bar outlives removal from its
  // container; the destructor gives the reference back.
  g_object_ref_sink(bar_);
  gtk_container_set_border_width(GTK_CONTAINER(bar_), 4);
  gtk_entry_set_placeholder_text(entry_,
                                 std::string(texts::word(texts::Key::find_placeholder)).c_str());
  atk_object_set_name(gtk_widget_get_accessible(GTK_WIDGET(entry_)),
                      std::string(texts::word(texts::Key::find_placeholder)).c_str());
  gtk_entry_set_width_chars(entry_, 28);
  GtkWidget* previous = icon_button("go-up-symbolic", texts::word(texts::Key::find_previous));
  GtkWidget* next = icon_button("go-down-symbolic", texts::word(texts::Key::find_next));
  GtkWidget* close = icon_button("window-close-symbolic", texts::word(texts::Key::find_close));
  gtk_box_pack_start(GTK_BOX(bar_), GTK_WIDGET(entry_), FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(bar_), previous, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(bar_), next, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(bar_), GTK_WIDGET(count_), FALSE, FALSE, 6);
  gtk_box_pack_end(GTK_BOX(bar_), close, FALSE, FALSE, 0);
  gtk_widget_show_all(bar_);
  // The children are shown by now, so open() need only show the box. From here a show_all on the
  // window passes the bar by, and it stays closed until asked for.
  gtk_widget_set_no_show_all(bar_, TRUE);
  gtk_widget_hide(bar_);

  g_signal_connect(entry_, "search-changed", G_CALLBACK(on_changed), this);
  g_signal_connect(entry_, "key-press-event", G_CALLBACK(on_entry_key), this);
  g_signal_connect_swapped(previous, "clicked", G_CALLBACK(+[](FindBar* bar) { bar->previous(); }),
                           this);
  g_signal_connect_swapped(next, "clicked", G_CALLBACK(+[](FindBar* bar) { bar->next(); }), this);
  g_signal_connect_swapped(close, "clicked", G_CALLBACK(+[](FindBar* bar) { bar->close(); }), this);
  // Both signals carry a match count in the same place, so one handler serves them.
  g_signal_connect(finder_, "counted-matches", G_CALLBACK(on_counted), this);
  g_signal_connect(finder_, "found-text", G_CALLBACK(on_counted), this);
  g_signal_connect(finder_, "failed-to-find-text", G_CALLBACK(on_failed), this);
}

FindBar::~FindBar() {
  // The controller belongs to the view and can go on emitting after the bar is gone, and these
  // handlers hold a plain pointer to it.
  g_signal_handlers_disconnect_by_data(finder_, this);
  g_signal_handlers_disconnect_by_data(entry_, this);
  g_object_unref(bar_);
}

void FindBar::open() {
  gtk_widget_show(bar_);
  gtk_widget_grab_focus(GTK_WIDGET(entry_));
  // With the old text selected, typing replaces it, while Enter searches on with it.
  gtk_editable_select_region(GTK_EDITABLE(entry_), 0, -1);
}

void FindBar::close() {
  webkit_find_controller_search_finish(finder_);
  gtk_widget_hide(bar_);
  gtk_widget_grab_focus(GTK_WIDGET(view_));
}

// Works on a closed bar too: it opens with the text left from last time, then steps. With an empty
// entry it only opens.
void FindBar::next() {
  if (!is_open()) {
    open();
  }
  if (*text_of(entry_) != '\0') {
    webkit_find_controller_search_next(finder_);
  }
}

void FindBar::previous() {
  if (!is_open()) {
    open();
  }
  if (*text_of(entry_) != '\0') {
    webkit_find_controller_search_previous(finder_);
  }
}

void FindBar::on_changed(GtkSearchEntry* /*entry*/, gpointer self) {
  auto* bar = static_cast<FindBar*>(self);
  const char* text = text_of(bar->entry_);
  if (*text == '\0') {
    // An empty entry starts no search, so no signal would come to reset the label; the highlights
    // and the count are cleared here.
    webkit_find_controller_search_finish(bar->finder_);
    bar->show_count(0);
    return;
  }
  // The search highlights and selects, the count only reports a total. G_MAXUINT sets no practical
  // limit on either.
  webkit_find_controller_search(bar->finder_, text, kFindOptions, G_MAXUINT);
  webkit_find_controller_count_matches(bar->finder_, text, kFindOptions, G_MAXUINT);
}

gboolean FindBar::on_entry_key(GtkWidget* /*entry*/, GdkEventKey* event, gpointer self) {
  auto* bar = static_cast<FindBar*>(self);
  switch (event->keyval) {
    case GDK_KEY_Escape:
      bar->close();
      return TRUE;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_F3:
      // Only the Shift bit is tested, so Caps Lock or Num Lock does not alter the direction:
      // Shift+F3 goes back, F3 alone forward.
      if ((event->state & GDK_SHIFT_MASK) != 0) {
        bar->previous();
      } else {
        bar->next();
      }
      return TRUE;
    default:
      // Other keys go on to the entry's own handling, without which nothing could be typed.
      return FALSE;
  }
}

void FindBar::on_counted(WebKitFindController* /*controller*/, guint count, gpointer self) {
  static_cast<FindBar*>(self)->show_count(count);
}

void FindBar::on_failed(WebKitFindController* /*controller*/, gpointer self) {
  static_cast<FindBar*>(self)->show_count(0);
}

// Zero comes both from an empty entry and from a failed search; the entry's text is passed along
// because it tells the two apart.
void FindBar::show_count(unsigned count) {
  gtk_label_set_text(count_, texts::find_matches(text_of(entry_), count).c_str());
}

}  // namespace nib::gtk
