#pragma once

#include <gtk/gtk.h>

namespace nib::gtk {

// Where one of the web view's bars shows in the window's content box.
enum class BarPlace {
  top,             // first in the box
  above_the_page,  // directly above the web view
  bottom,          // at the box's end
};

// Keeps `bar` in `box` only while it shows: a hidden widget stays in the accessibility tree (an
// object that is not showing, which a screen reader still offers), so the bar is taken out of the
// box when it hides and put back in its place when it shows. The bar's owner holds a reference
// of its own to it; `page` is the web view, which stays in the box.
void keep_in_box_while_shown(GtkBox* box, GtkWidget* bar, BarPlace place, GtkWidget* page);

}  // namespace nib::gtk
