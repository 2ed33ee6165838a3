/*
 * Decides what a key pressed in a web view does, in two stages and from the arguments alone, with
 * no state kept. view_shortcut() sorts the key before the page has it; unclaimed_key() names the
 * program's action once the page has left it alone. For F5, R and P the first stage asks the
 * second, so those rules live in one place. The Ctrl+F rule is written out in both and has to be
 * changed in both.
 */
#include "nib/browsing/view_keys.h"

namespace nib {
namespace {

// These helpers match the modifiers exactly: one more held key makes a different combination, so
// Ctrl+Alt+F is not Ctrl+F.
bool only_control(KeyModifiers m) {
  return m.control && !m.shift && !m.alt && !m.super;
}
bool control_shift(KeyModifiers m) {
  return m.control && m.shift && !m.alt && !m.super;
}
bool none(KeyModifiers m) {
  return !m.control && !m.shift && !m.alt && !m.super;
}
bool only_shift(KeyModifiers m) {
  return m.shift && !m.control && !m.alt && !m.super;
}
bool only_alt(KeyModifiers m) {
  return m.alt && !m.control && !m.shift && !m.super;
}

ViewShortcut zoom(ViewKey key, KeyModifiers m, bool zoom_keys) {
  // Plus is shifted on many layouts, so Shift may be held as well.
  if (!m.control || m.alt || m.super) {
    return ViewShortcut::page_key;
  }
  // With zoom keys off the combination is still withheld from the engine, which could otherwise
  // zoom by itself.
  const ViewShortcut off = ViewShortcut::browser_key_off;
  switch (key) {
    case ViewKey::plus:
      return zoom_keys ? ViewShortcut::zoom_in : off;
    case ViewKey::minus:
      return zoom_keys ? ViewShortcut::zoom_out : off;
    case ViewKey::zero:
      return zoom_keys ? ViewShortcut::zoom_reset : off;
    default:
      return ViewShortcut::page_key;
  }
}

}  // namespace

ViewShortcut view_shortcut(ViewKey key, KeyModifiers m, bool zoom_keys) {
  switch (key) {
    case ViewKey::f5:
    case ViewKey::letter_r:
    case ViewKey::letter_p:
      // The two flags matter only for Escape, W and Q, so false is right for these keys.
      // Ctrl+Shift+R yields a reload and becomes `after_page`; a plain R yields none and stays the
      // page's.
      return unclaimed_key(key, m, false, false) != UnclaimedKey::none ? ViewShortcut::after_page
                                                                       : ViewShortcut::page_key;
    case ViewKey::plus:
    case ViewKey::minus:
    case ViewKey::zero:
      return zoom(key, m, zoom_keys);
    // Find, find again, inspector, page source, caret browsing.
    case ViewKey::f3:
    case ViewKey::f7:
    case ViewKey::f12:
      return ViewShortcut::browser_key_off;
    case ViewKey::letter_f:
      if (only_control(m)) {
        return ViewShortcut::find_in_page;
      }
      // Plain Ctrl+F has returned above, so what is turned off here is Ctrl+F with Shift or Super
      // added.
      return m.control && !m.alt ? ViewShortcut::browser_key_off : ViewShortcut::page_key;
    case ViewKey::letter_g:
    case ViewKey::letter_u:
      return m.control && !m.alt ? ViewShortcut::browser_key_off : ViewShortcut::page_key;
    case ViewKey::letter_c:
    case ViewKey::letter_i:
    case ViewKey::letter_j:
      // Shift is required, which leaves Ctrl+C and Ctrl+I, the usual copy and italic keys, to the
      // page.
      return control_shift(m) ? ViewShortcut::browser_key_off : ViewShortcut::page_key;
    // History.
    case ViewKey::left:
    case ViewKey::right:
      return only_alt(m) ? ViewShortcut::browser_key_off : ViewShortcut::page_key;
    case ViewKey::browser_back:
    case ViewKey::browser_forward:
    case ViewKey::browser_refresh:
    case ViewKey::browser_search:
      return ViewShortcut::browser_key_off;
    // These stay the page's at this stage, though unclaimed_key() may act on them afterwards.
    // Listing them instead of using a default lets the compiler warn when a new ViewKey is not
    // handled.
    case ViewKey::letter_q:
    case ViewKey::letter_w:
    case ViewKey::escape:
    case ViewKey::other:
      break;
  }
  return ViewShortcut::page_key;
}

// Each combination accepted here is also `browser_key_off` in view_shortcut(); keep the two in
// step.
bool moves_through_history(ViewKey key, KeyModifiers modifiers) {
  switch (key) {
    case ViewKey::left:
    case ViewKey::right:
      return only_alt(modifiers);
    case ViewKey::browser_back:
    case ViewKey::browser_forward:
      return true;
    default:
      return false;
  }
}

UnclaimedKey unclaimed_key(ViewKey key, KeyModifiers m, bool find_bar_open,
                           bool desktop_close_keys) {
  switch (key) {
    case ViewKey::f5:
      if (none(m)) {
        return UnclaimedKey::reload;
      }
      return only_shift(m) ? UnclaimedKey::reload_bypassing_cache : UnclaimedKey::none;
    case ViewKey::letter_r:
      if (only_control(m)) {
        return UnclaimedKey::reload;
      }
      return control_shift(m) ? UnclaimedKey::reload_bypassing_cache : UnclaimedKey::none;
    case ViewKey::letter_p:
      return only_control(m) ? UnclaimedKey::print : UnclaimedKey::none;
    case ViewKey::letter_f:
      return only_control(m) ? UnclaimedKey::find : UnclaimedKey::none;
    // view_shortcut() turns F3 off for the engine only, so the program can still use it here for
    // its own find bar.
    case ViewKey::f3:
      if (none(m)) {
        return UnclaimedKey::find_next;
      }
      return only_shift(m) ? UnclaimedKey::find_previous : UnclaimedKey::none;
    case ViewKey::escape:
      // With the bar closed Escape does nothing here.
      return find_bar_open && none(m) ? UnclaimedKey::close_find : UnclaimedKey::none;
    case ViewKey::letter_w:
      return desktop_close_keys && only_control(m) ? UnclaimedKey::close_window
                                                   : UnclaimedKey::none;
    case ViewKey::letter_q:
      return desktop_close_keys && only_control(m) ? UnclaimedKey::quit : UnclaimedKey::none;
    default:
      return UnclaimedKey::none;
  }
}

}  // namespace nib
