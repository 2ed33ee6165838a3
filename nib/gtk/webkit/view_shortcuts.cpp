/*
 * Translates GDK key values and modifier masks into the shared ViewKey and KeyModifiers, then lets
 * the shared functions in `nib` decide. Both entry points use the same two translations and keep
 * no state, so a key added to `view_key` reaches both decisions.
 */
#include "nib/gtk/webkit/view_shortcuts.h"

namespace nib::gtk {
namespace {

ViewKey view_key(guint keyval) {
  // Shift and Caps Lock do not change which letter matches: GDK_KEY_R is lowered to GDK_KEY_r and
  // gives letter_r, while Shift is still reported by `key_modifiers`.
  switch (gdk_keyval_to_lower(keyval)) {
    case GDK_KEY_F3:
      return ViewKey::f3;
    case GDK_KEY_F5:
      return ViewKey::f5;
    case GDK_KEY_F7:
      return ViewKey::f7;
    case GDK_KEY_F12:
      return ViewKey::f12;
    case GDK_KEY_c:
      return ViewKey::letter_c;
    case GDK_KEY_f:
      return ViewKey::letter_f;
    case GDK_KEY_g:
      return ViewKey::letter_g;
    case GDK_KEY_i:
      return ViewKey::letter_i;
    case GDK_KEY_j:
      return ViewKey::letter_j;
    case GDK_KEY_p:
      return ViewKey::letter_p;
    case GDK_KEY_q:
      return ViewKey::letter_q;
    case GDK_KEY_r:
      return ViewKey::letter_r;
    case GDK_KEY_u:
      return ViewKey::letter_u;
    case GDK_KEY_w:
      return ViewKey::letter_w;
    case GDK_KEY_Escape:
      return ViewKey::escape;
    case GDK_KEY_plus:
    // On layouts where plus is Shift and equals, this lets the key count as plus without Shift
    // too.
    case GDK_KEY_equal:
    case GDK_KEY_KP_Add:
      return ViewKey::plus;
    case GDK_KEY_minus:
    case GDK_KEY_KP_Subtract:
      return ViewKey::minus;
    case GDK_KEY_0:
    case GDK_KEY_KP_0:
      return ViewKey::zero;
    case GDK_KEY_Left:
      return ViewKey::left;
    case GDK_KEY_Right:
      return ViewKey::right;
    case GDK_KEY_Back:
      return ViewKey::browser_back;
    case GDK_KEY_Forward:
      return ViewKey::browser_forward;
    case GDK_KEY_Refresh:
      return ViewKey::browser_refresh;
    case GDK_KEY_Search:
      return ViewKey::browser_search;
    default:
      return ViewKey::other;
  }
}

}  // namespace

KeyModifiers key_modifiers(GdkModifierType state) {
  // The values are positional: Control, Shift, Mod1 (usually Alt), Super. Other bits, such as Caps
  // Lock and held mouse buttons, are dropped.
  return {(state & GDK_CONTROL_MASK) != 0, (state & GDK_SHIFT_MASK) != 0,
          (state & GDK_MOD1_MASK) != 0, (state & GDK_SUPER_MASK) != 0};
}

ViewShortcut view_shortcut(guint keyval, GdkModifierType state, bool zoom_keys) {
  return nib::view_shortcut(view_key(keyval), key_modifiers(state), zoom_keys);
}

UnclaimedKey unclaimed_key(guint keyval, GdkModifierType state, bool find_bar_open) {
  return nib::unclaimed_key(view_key(keyval), key_modifiers(state), find_bar_open, true);
}

}  // namespace nib::gtk
