#pragma once

#include <gdk/gdk.h>

namespace nib::gtk {

// The browser shortcuts the web view keeps: F5 and Ctrl+R reload, Shift+F5 and Ctrl+Shift+R
// reload past the cache, Ctrl+P prints. The engine itself binds none of them; every other
// browser shortcut (zoom, inspector, history) stays off.
enum class ViewShortcut { none, reload, reload_bypassing_cache, print };

ViewShortcut view_shortcut(guint keyval, GdkModifierType state);

}  // namespace nib::gtk
