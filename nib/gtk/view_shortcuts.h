#pragma once

#include <gdk/gdk.h>

namespace nib::gtk {

// The browser shortcuts the web view keeps: F5 and Ctrl+R reload, Shift+F5 and Ctrl+Shift+R
// reload past the cache, Ctrl+P prints, and, where the window definition turns zoom keys on,
// Ctrl with plus, minus or 0 zooms. The engine itself binds none of them; every other browser
// shortcut (inspector, history) stays off.
enum class ViewShortcut {
  none,
  reload,
  reload_bypassing_cache,
  print,
  zoom_in,
  zoom_out,
  zoom_reset
};

ViewShortcut view_shortcut(guint keyval, GdkModifierType state, bool zoom_keys);

}  // namespace nib::gtk
