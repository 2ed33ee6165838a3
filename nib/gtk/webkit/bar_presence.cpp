/*
 * Packs a bar into its box on "show" and takes it out on "hide". keep_in_box_while_shown stores
 * the box, place and page as data on the bar itself, which frees them, and on_shown reads them
 * back. Box and page are plain pointers, so both must be valid whenever the bar shows.
 */
#include "nib/gtk/webkit/bar_presence.h"

namespace nib::gtk {
namespace {

struct Presence {
  GtkBox* box;
  BarPlace place;
  GtkWidget* page;
};

constexpr const char* kPresenceKey = "nib-bar-presence";

int index_in(GtkBox* box, GtkWidget* child) {
  GList* children = gtk_container_get_children(GTK_CONTAINER(box));
  const int index = g_list_index(children, child);
  g_list_free(children);
  return index;
}

void put_in_box(GtkWidget* bar, const Presence& presence) {
  if (gtk_widget_get_parent(bar) != nullptr) {
    return;
  }
  if (presence.place == BarPlace::bottom) {
    gtk_box_pack_end(presence.box, bar, FALSE, FALSE, 0);
    return;
  }
  gtk_box_pack_start(presence.box, bar, FALSE, FALSE, 0);
  const int page = index_in(presence.box, presence.page);
  // The bar was packed behind the page, so taking the page's index puts it directly in front: in
  // [top, page, bar] the page is at 1, giving [top, bar, page]. A page outside the box (-1) sends
  // the bar to 0.
  gtk_box_reorder_child(presence.box, bar, presence.place == BarPlace::top || page < 0 ? 0 : page);
}

void on_shown(GtkWidget* bar, gpointer /*data*/) {
  if (const auto* presence =
          static_cast<Presence*>(g_object_get_data(G_OBJECT(bar), kPresenceKey))) {
    put_in_box(bar, *presence);
  }
}

void on_hidden(GtkWidget* bar, gpointer /*data*/) {
  if (GtkWidget* parent = gtk_widget_get_parent(bar)) {
    gtk_container_remove(GTK_CONTAINER(parent), bar);  // the owner's reference keeps it
  }
}

}  // namespace

void keep_in_box_while_shown(GtkBox* box, GtkWidget* bar, BarPlace place, GtkWidget* page) {
  auto* presence = new Presence{box, place, page};
  g_object_set_data_full(G_OBJECT(bar), kPresenceKey, presence,
                         [](gpointer data) { delete static_cast<Presence*>(data); });
  g_signal_connect_after(bar, "show", G_CALLBACK(on_shown), nullptr);
  g_signal_connect_after(bar, "hide", G_CALLBACK(on_hidden), nullptr);
  // A bar already visible emits no "show" now, so it is placed here.
  if (gtk_widget_get_visible(bar) != FALSE) {
    put_in_box(bar, *presence);
  }
}

}  // namespace nib::gtk
