/*
 * Checks three key decisions as tables. The first is made before the page sees a key and says
 * whether the view acts, the page gets it, or the browser engine's own use of it is switched off.
 * The second picks out the keys that move through history, and the third says what the program
 * does with a key the page did not use. Reload and print pass through the first and third: they
 * are offered to the page and acted on only if it leaves them.
 */
#include "nib/browsing/view_keys.h"

#include <gtest/gtest.h>

namespace nib {
namespace {

TEST(ViewKeys, DecisionTable) {
  const KeyModifiers none;
  // The flags are positional: control, shift, alt.
  const KeyModifiers ctrl{true};
  const KeyModifiers shift{false, true};
  const KeyModifiers ctrl_shift{true, true};
  const KeyModifiers alt{false, false, true};
  using S = ViewShortcut;
  struct Case {
    ViewKey key;
    KeyModifiers modifiers;
    bool zoom_keys;
    ViewShortcut expected;
  };
  // Modifiers must match exactly for most keys: Ctrl+P prints, but Ctrl+Shift+P is left to the
  // page. With zoom keys off, Ctrl and plus is still kept from the engine, which would otherwise
  // zoom by itself. Keys that type or edit, such as a plain r or Ctrl+C, stay with the page.
  const Case cases[] = {
      // Reload and Print go to the page first; the engine acts on neither itself.
      {ViewKey::f5, none, false, S::after_page},
      {ViewKey::f5, shift, false, S::after_page},
      {ViewKey::f5, alt, false, S::page_key},
      {ViewKey::letter_r, ctrl, false, S::after_page},
      {ViewKey::letter_r, ctrl_shift, true, S::after_page},
      {ViewKey::letter_r, none, false, S::page_key},  // typing an "r"
      {ViewKey::letter_p, ctrl, false, S::after_page},
      {ViewKey::letter_p, ctrl_shift, false, S::page_key},
      {ViewKey::plus, ctrl, true, S::zoom_in},
      {ViewKey::plus, ctrl_shift, true, S::zoom_in},  // "+" is shifted on many layouts
      {ViewKey::minus, ctrl, true, S::zoom_out},
      {ViewKey::zero, ctrl, true, S::zoom_reset},
      {ViewKey::plus, ctrl, false, S::browser_key_off},  // zoom keys not turned on
      {ViewKey::zero, ctrl, false, S::browser_key_off},
      {ViewKey::zero, none, true, S::page_key},
      {ViewKey::letter_f, ctrl, false, S::find_in_page},
      {ViewKey::letter_f, ctrl_shift, false, S::browser_key_off},
      {ViewKey::f3, none, false, S::browser_key_off},
      {ViewKey::f12, none, false, S::browser_key_off},
      {ViewKey::letter_i, ctrl_shift, false, S::browser_key_off},
      {ViewKey::letter_c, ctrl, false, S::page_key},  // copy
      {ViewKey::letter_u, ctrl, false, S::browser_key_off},
      {ViewKey::left, alt, false, S::browser_key_off},
      {ViewKey::left, none, false, S::page_key},
      {ViewKey::browser_back, none, false, S::browser_key_off},
      {ViewKey::other, ctrl, true, S::page_key},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(view_shortcut(c.key, c.modifiers, c.zoom_keys), c.expected)
        << static_cast<int>(c.key) << " ctrl=" << c.modifiers.control
        << " shift=" << c.modifiers.shift << " alt=" << c.modifiers.alt;
  }
}

TEST(ViewKeys, HistoryKeysAreTheOnesKeptWholeWithoutAPerKeySwitch) {
  const KeyModifiers none;
  const KeyModifiers ctrl{true};
  const KeyModifiers alt{false, false, true};
  const KeyModifiers alt_shift{false, true, true};
  struct Case {
    ViewKey key;
    KeyModifiers modifiers;
    bool history;
  };
  // An arrow counts only with Alt alone, so Alt+Shift+Left does not. The dedicated back and
  // forward keys count without Alt, and the forward key even with Ctrl held.
  const Case cases[] = {
      {ViewKey::left, alt, true},
      {ViewKey::right, alt, true},
      {ViewKey::browser_back, none, true},
      {ViewKey::browser_forward, ctrl, true},
      {ViewKey::left, none, false},
      {ViewKey::left, alt_shift, false},
      {ViewKey::browser_refresh, none, false},
      {ViewKey::letter_f, ctrl, false},
      {ViewKey::f12, none, false},
      {ViewKey::other, alt, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(moves_through_history(c.key, c.modifiers), c.history)
        << static_cast<int>(c.key) << " alt=" << c.modifiers.alt;
    // Only keys the engine must not act on are ever kept whole.
    if (c.history) {
      // Ties the two tables together: a history key that the first decision gave to the page would
      // be lost to it if kept whole.
      EXPECT_EQ(view_shortcut(c.key, c.modifiers, false), ViewShortcut::browser_key_off);
    }
  }
}

TEST(ViewKeys, KeysThePageLeftAlone) {
  const KeyModifiers none;
  const KeyModifiers ctrl{true};
  const KeyModifiers shift{false, true};
  const KeyModifiers ctrl_shift{true, true};
  using U = UnclaimedKey;
  struct Case {
    ViewKey key;
    KeyModifiers modifiers;
    // Decides about Escape, which closes an open find bar and otherwise does nothing. Ctrl+F gives
    // the same result either way.
    bool find_bar_open;
    // When false, Ctrl+W and Ctrl+Q do nothing here, because the system has its own keys for
    // closing.
    bool desktop_close_keys;
    UnclaimedKey expected;
  };
  const KeyModifiers alt{false, false, true};
  // Shift changes the variant of an action: F5 reloads and Shift+F5 bypasses the cache, F3 finds
  // the next match and Shift+F3 the previous one. For Ctrl+Q, Ctrl+F and Ctrl+P an added Shift
  // means no action at all, so a near miss does not quit the program.
  const Case cases[] = {
      {ViewKey::f5, none, false, false, U::reload},
      {ViewKey::f5, shift, true, false, U::reload_bypassing_cache},
      {ViewKey::f5, alt, false, true, U::none},
      {ViewKey::letter_r, ctrl, false, true, U::reload},
      {ViewKey::letter_r, ctrl_shift, false, false, U::reload_bypassing_cache},
      {ViewKey::letter_r, none, false, true, U::none},
      {ViewKey::letter_p, ctrl, false, true, U::print},
      {ViewKey::letter_p, ctrl_shift, false, true, U::none},
      {ViewKey::letter_f, ctrl, false, true, U::find},
      {ViewKey::letter_f, ctrl, true, false, U::find},  // back to the bar's entry
      {ViewKey::letter_f, none, false, true, U::none},  // typing an "f"
      {ViewKey::letter_f, ctrl_shift, false, true, U::none},
      {ViewKey::f3, none, false, true, U::find_next},
      {ViewKey::f3, shift, true, true, U::find_previous},
      {ViewKey::escape, none, true, true, U::close_find},
      {ViewKey::escape, none, false, true, U::none},  // nothing to close
      {ViewKey::letter_w, ctrl, false, true, U::close_window},
      {ViewKey::letter_q, ctrl, false, true, U::quit},
      {ViewKey::letter_w, ctrl, false, false, U::none},  // the system's own close keys
      {ViewKey::letter_q, ctrl_shift, false, true, U::none},
      {ViewKey::letter_w, none, false, true, U::none},
      {ViewKey::other, ctrl, false, true, U::none},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(unclaimed_key(c.key, c.modifiers, c.find_bar_open, c.desktop_close_keys), c.expected)
        << static_cast<int>(c.key) << " ctrl=" << c.modifiers.control
        << " shift=" << c.modifiers.shift << " bar=" << c.find_bar_open;
  }
}

}  // namespace
}  // namespace nib
