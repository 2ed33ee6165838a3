#pragma once

#include <gdk/gdk.h>

#include "nib/browsing/view_keys.h"

namespace nib::gtk {

// The shared key decision (nib/browsing/view_keys.h) for a GDK key press.
ViewShortcut view_shortcut(guint keyval, GdkModifierType state, bool zoom_keys);
// The shared decision for a key the page left alone; Ctrl+W and Ctrl+Q are this desktop's.
UnclaimedKey unclaimed_key(guint keyval, GdkModifierType state, bool find_bar_open);

}  // namespace nib::gtk
