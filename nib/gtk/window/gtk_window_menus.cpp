// The menu bar and popup menus of a GtkPlatformWindow.
#include "nib/gtk/window/gtk_menu.h"
#include "nib/gtk/window/gtk_window.h"

namespace nib::gtk {

// Does nothing when there is no bar. The accelerator group must leave the window too, or the
// shortcuts of the old menu would stay active. The layout_ box stays for the next bar.
void GtkPlatformWindow::clear_menu_bar() {
  if (menu_bar_ != nullptr) {
    gtk_widget_destroy(menu_bar_);
    menu_bar_ = nullptr;
  }
  if (accelerators_) {
    gtk_window_remove_accel_group(window_, accelerators_.get());
    accelerators_.reset();
  }
}

std::optional<std::string> GtkPlatformWindow::set_menu(const MenuNode* menu) {
  clear_menu_bar();
  if (menu == nullptr) {
    return std::nullopt;
  }
  if (layout_ == nullptr) {
    // The web view (with its download bar) moves into a box under the menu bar the first time
    // a window gets one.
    GtkWidget* view = webview_->content();
    // Removing the view from the window drops the container's reference, which could be the last
    // one. This extra reference keeps the view alive until the box holds its own.
    g_object_ref(view);
    gtk_container_remove(GTK_CONTAINER(window_), view);
    layout_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    // The view is packed from the end and expands, so it takes the room that the bar, packed from
    // the start at its natural height, leaves over.
    gtk_box_pack_end(GTK_BOX(layout_), view, TRUE, TRUE, 0);
    g_object_unref(view);
    gtk_container_add(GTK_CONTAINER(window_), layout_);
    gtk_widget_show(layout_);
  }
  // The group must exist before fill_menu_shell, which is handed it along with the bar.
  accelerators_ = GObjectRef<GtkAccelGroup>::adopt(gtk_accel_group_new());
  gtk_window_add_accel_group(window_, accelerators_.get());
  menu_bar_ = gtk_menu_bar_new();
  fill_menu_shell(GTK_MENU_SHELL(menu_bar_), *menu, *menu_target_, accelerators_.get());
  gtk_box_pack_start(GTK_BOX(layout_), menu_bar_, FALSE, FALSE, 0);
  gtk_widget_show_all(menu_bar_);
  return std::nullopt;
}

std::optional<std::string> GtkPlatformWindow::popup_menu(const MenuNode& menu,
                                                         std::optional<MenuPosition> position) {
  GtkWidget* view = webview_->widget();
  GdkWindow* gdk_window = gtk_widget_get_window(view);
  // A widget has no GdkWindow until it is realized, and the popup is placed relative to one.
  // Leaving here keeps an earlier popup untouched.
  if (gdk_window == nullptr) {
    return std::string("the window is not shown");
  }
  if (popup_ != nullptr) {
    gtk_widget_destroy(popup_);
  }
  popup_ = gtk_menu_new();
  g_object_add_weak_pointer(G_OBJECT(popup_), reinterpret_cast<gpointer*>(&popup_));
  gtk_menu_attach_to_widget(GTK_MENU(popup_), view, nullptr);
  // The accelerator group is null here when the window has no menu bar.
  fill_menu_shell(GTK_MENU_SHELL(popup_), menu, *menu_target_, accelerators_.get());
  gtk_widget_show_all(popup_);

  // The menu's top left corner is put at the top left of this one-pixel rectangle, in coordinates
  // of the view's GdkWindow. Fractions of a given position are cut off, so 10.7 becomes 10;
  // without a position the pointer's place is used.
  GdkRectangle at{0, 0, 1, 1};
  if (position) {
    at.x = static_cast<int>(position->x);
    at.y = static_cast<int>(position->y);
  } else {
    GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(gdk_window));
    gdk_window_get_device_position(gdk_window, gdk_seat_get_pointer(seat), &at.x, &at.y, nullptr);
  }
  gtk_menu_popup_at_rect(GTK_MENU(popup_), gdk_window, &at, GDK_GRAVITY_NORTH_WEST,
                         GDK_GRAVITY_NORTH_WEST, nullptr);
  return std::nullopt;
}

}  // namespace nib::gtk
