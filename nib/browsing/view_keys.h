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
  letter_r,
  letter_u,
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

// What a key pressed in a web view does. The program keeps a few browser keys: F5 and Ctrl+R
// reload, Shift+F5 and Ctrl+Shift+R reload past the cache, Ctrl+P prints, and, where the window
// definition turns zoom keys on, Ctrl with plus, minus or 0 zooms. The other browser keys (find,
// history, inspector, page source, caret browsing, the keyboard's browser keys) are
// `browser_key_off`: the engine must not act on them, though the page still receives them.
// Everything else is `page_key`, the page's own.
enum class ViewShortcut {
  page_key,
  browser_key_off,
  reload,
  reload_bypassing_cache,
  print,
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

}  // namespace nib
