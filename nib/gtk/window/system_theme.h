#pragma once

#include <gtk/gtk.h>

#include "nib/core/window_definition.h"

namespace nib::gtk {

// The colour scheme the user prefers, decided as the web engine decides the pages'
// prefers-color-scheme, so that window and page agree: dark when the GTK settings ask for the
// dark variant or the theme's name (from the settings, or GTK_THEME) is a dark variant.
Theme system_theme(GtkSettings* settings);

}  // namespace nib::gtk
