/*
 * Maps a key press to a shortcut by comparing the key and its modifiers exactly, leaving the
 * action to the caller. Reload and print are tested first, zoom last and only when enabled.
 */
#include "nib/gtk/view_shortcuts.h"

namespace nib::gtk {

ViewShortcut view_shortcut(guint keyval, GdkModifierType state, bool zoom_keys) {
  // Drops other state bits, such as Caps Lock, which would defeat the exact comparisons below.
  const auto modifiers = static_cast<GdkModifierType>(
      state & (GDK_CONTROL_MASK | GDK_SHIFT_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK));
  // With Shift held the key arrives as R, so it is lowered to match GDK_KEY_r.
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
  // Plus is shifted on many layouts; Ctrl+= and the keypad's keys count too.
  const bool control = (modifiers & ~GDK_SHIFT_MASK) == GDK_CONTROL_MASK;
  // Ctrl+Shift+plus passes because Shift is ignored; Ctrl+Alt+plus does not.
  if (zoom_keys && control) {
    switch (key) {
      case GDK_KEY_plus:
      case GDK_KEY_equal:
      case GDK_KEY_KP_Add:
        return ViewShortcut::zoom_in;
      case GDK_KEY_minus:
      case GDK_KEY_KP_Subtract:
        return ViewShortcut::zoom_out;
      case GDK_KEY_0:
      case GDK_KEY_KP_0:
        return ViewShortcut::zoom_reset;
      default:
        break;
    }
  }
  return ViewShortcut::none;
}

}  // namespace nib::gtk
