#pragma once

#include <gdk/gdk.h>

#include "nib/browsing/view_keys.h"

namespace nib::gtk {

// The shared key decision (nib/browsing/view_keys.h) for a GDK key press.
ViewShortcut view_shortcut(guint keyval, GdkModifierType state, bool zoom_keys);

}  // namespace nib::gtk
