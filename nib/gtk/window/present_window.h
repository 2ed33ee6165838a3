#pragma once

#include <gtk/gtk.h>

#include <string_view>

namespace nib::gtk {

// Brings `window` forward for the user: un-minimised, raised and focused. `startup_id` (a later
// start's start-up id, or a notification service's activation token; may be empty) lets the
// window manager take the request as the user's, so that it raises the window instead of only
// marking it.
void present_window(GtkWindow* window, std::string_view startup_id);

}  // namespace nib::gtk
