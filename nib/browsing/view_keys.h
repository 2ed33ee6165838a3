#pragma once

namespace nib {

// A key as the backends name it for the decision below; each backend maps its own key codes
// (keypad keys included) to these.
enum class ViewKey {
  other,
  f3,
  f5,
  f7,
  f12,
  letter_c,
  letter_f,
  letter_g,
  letter_i,
  letter_j,
  letter_p,
  letter_q,
  letter_r,
  letter_u,
  letter_w,
  escape,
  plus,  // also "=", which carries "+" on many layouts, and the keypad's plus
  minus,
  zero,
  left,
  right,
  browser_back,
  browser_forward,
  browser_refresh,
  browser_search,
};

struct KeyModifiers {
  bool control = false;
  bool shift = false;
  bool alt = false;
  bool super = false;
};

// What a key pressed in a web view does before the page has it. Where the window definition
// turns zoom keys on, Ctrl with plus, minus or 0 zooms (zoom_levels.h); a backend that learns
// whether the page kept a key zooms only for one the page left alone, as for `after_page`.
// Reload (F5, Ctrl+R; with Shift past the cache) and Print (Ctrl+P) are `after_page`: the page
// has them first, as a terminal or an editor uses them, and the program acts on one only when
// the page leaves it alone (unclaimed_key() below); the engine must not act on them itself.
// Ctrl+F is `find_in_page`: it too reaches the page first, and only a page that leaves it alone
// gets a find bar (the program's own where it has one, see unclaimed_key(), else the engine's).
// The other browser keys (find again, history, inspector, page source, caret browsing, the
// keyboard's browser keys) are `browser_key_off`: the engine must not act on them, though the
// page still receives them. Everything else is `page_key`, the page's own.
enum class ViewShortcut {
  page_key,
  browser_key_off,
  find_in_page,
  after_page,
  zoom_in,
  zoom_out,
  zoom_reset,
};

ViewShortcut view_shortcut(ViewKey key, KeyModifiers modifiers, bool zoom_keys);

// Whether a `browser_key_off` key moves the window through its history (Alt+Left, Alt+Right, the
// keyboard's back and forward keys). Where the engine cannot turn one key's action off alone, a
// history key is kept from the engine whole, the page then not getting it either: an earlier
// entry is the start page or an error page, never the hosted app. The other browser keys still
// reach the page there. (Backspace is the page's own: the engine moves through history on none
// of the keys a text field needs.)
bool moves_through_history(ViewKey key, KeyModifiers modifiers);

// What a key does that reached the page and that the page left alone (it neither prevented its
// default nor used it for editing): a page that handles Ctrl+R, Ctrl+P or Ctrl+F, as terminals
// and editors do, keeps it. F5 and Ctrl+R reload, Shift+F5 and Ctrl+Shift+R reload past the
// cache, Ctrl+P prints. Ctrl+F opens the find bar, F3 and Shift+F3 find the next and previous
// match (opening the bar first), Escape closes the bar while it is open. Where the platform has
// no other close keys of its own (`desktop_close_keys`), Ctrl+W closes the window and Ctrl+Q
// quits.
enum class UnclaimedKey {
  none,
  reload,
  reload_bypassing_cache,
  print,
  find,
  find_next,
  find_previous,
  close_find,
  close_window,
  quit,
};

UnclaimedKey unclaimed_key(ViewKey key, KeyModifiers modifiers, bool find_bar_open,
                           bool desktop_close_keys);

}  // namespace nib
