#include "nib/gtk/view_shortcuts.h"

namespace nib::gtk {

ViewShortcut view_shortcut(guint keyval, GdkModifierType state) {
  const auto modifiers = static_cast<GdkModifierType>(
      state & (GDK_CONTROL_MASK | GDK_SHIFT_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK));
  const guint key = gdk_keyval_to_lower(keyval);
  if (key == GDK_KEY_F5 && modifiers == 0) {
    return ViewShortcut::reload;
  }
  if (key == GDK_KEY_F5 && modifiers == GDK_SHIFT_MASK) {
    return ViewShortcut::reload_bypassing_cache;
  }
  if (key == GDK_KEY_r && modifiers == GDK_CONTROL_MASK) {
    return ViewShortcut::reload;
  }
  if (key == GDK_KEY_r && modifiers == (GDK_CONTROL_MASK | GDK_SHIFT_MASK)) {
    return ViewShortcut::reload_bypassing_cache;
  }
  if (key == GDK_KEY_p && modifiers == GDK_CONTROL_MASK) {
    return ViewShortcut::print;
  }
  return ViewShortcut::none;
}

}  // namespace nib::gtk
