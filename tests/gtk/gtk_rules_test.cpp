/*
 * Checks the GTK side of keyboard shortcuts and of the page's context menu. A key press is judged
 * in two stages: view_shortcut decides whether it is the page's, the view's or switched off, and
 * unclaimed_key says what a key does once the page has left it alone. The context menu test builds
 * real WebKit menus from lists of actions, filters them and reads them back as lists. Separators
 * are written in those lists as the no-action value.
 */
#include <gtest/gtest.h>

#include <vector>

#include "nib/gtk/webkit/context_menu.h"
#include "nib/gtk/webkit/view_shortcuts.h"

namespace nib::gtk {
namespace {

TEST(ViewShortcuts, GdkKeysReachTheSharedDecision) {
  struct Case {
    guint key;
    int modifiers;
    ViewShortcut expected;
    bool zoom_keys = false;
  };
  // Ctrl with plus or 0 appears twice: with the zoom keys off it is swallowed as browser_key_off,
  // with them on it zooms. The keys marked after_page, such as F5 and Ctrl+R, go to the page
  // first; the next test shows them as reloads when the page leaves them alone. An extra Alt turns
  // Ctrl+minus back into an ordinary page key.
  const Case cases[] = {
      {GDK_KEY_F5, 0, ViewShortcut::after_page},
      {GDK_KEY_R, GDK_CONTROL_MASK | GDK_SHIFT_MASK, ViewShortcut::after_page},
      {GDK_KEY_r, 0, ViewShortcut::page_key},
      {GDK_KEY_p, 0, ViewShortcut::page_key},
      {GDK_KEY_r, GDK_MOD1_MASK, ViewShortcut::page_key},
      {GDK_KEY_F5, GDK_CONTROL_MASK, ViewShortcut::page_key},
      {GDK_KEY_p, GDK_CONTROL_MASK | GDK_SHIFT_MASK, ViewShortcut::page_key},
      {GDK_KEY_plus, GDK_CONTROL_MASK, ViewShortcut::browser_key_off},  // zoom off by default
      {GDK_KEY_0, GDK_CONTROL_MASK, ViewShortcut::browser_key_off},
      {GDK_KEY_I, GDK_CONTROL_MASK | GDK_SHIFT_MASK, ViewShortcut::browser_key_off},  // inspector
      {GDK_KEY_Left, GDK_MOD1_MASK, ViewShortcut::browser_key_off},                   // history
      {GDK_KEY_plus, GDK_CONTROL_MASK | GDK_SHIFT_MASK, ViewShortcut::zoom_in, true},
      {GDK_KEY_equal, GDK_CONTROL_MASK, ViewShortcut::zoom_in, true},
      {GDK_KEY_KP_Subtract, GDK_CONTROL_MASK, ViewShortcut::zoom_out, true},
      {GDK_KEY_0, GDK_CONTROL_MASK, ViewShortcut::zoom_reset, true},
      {GDK_KEY_minus, 0, ViewShortcut::page_key, true},
      {GDK_KEY_minus, GDK_CONTROL_MASK | GDK_MOD1_MASK, ViewShortcut::page_key, true},
      {GDK_KEY_r, GDK_CONTROL_MASK, ViewShortcut::after_page, true},
  };
  for (const Case& c : cases) {
    // The table keeps modifiers as int, which C++ does not turn back into GdkModifierType without
    // a cast.
    EXPECT_EQ(view_shortcut(c.key, static_cast<GdkModifierType>(c.modifiers), c.zoom_keys),
              c.expected)
        << gdk_keyval_name(c.key) << " " << c.modifiers << " " << c.zoom_keys;
  }
}

TEST(ViewShortcuts, KeysThePageLeftAlone) {
  struct Case {
    guint key;
    int modifiers;
    bool find_bar_open;
    UnclaimedKey expected;
  };
  // Caps Lock changes the key to its capital but sets no Shift bit, so the modifier decides and
  // not the letter's case: R with Ctrl reloads, and R with Ctrl and Shift reloads past the cache.
  // Num Lock arrives as GDK_MOD2_MASK and must not stop a shortcut from matching. A modifier that
  // does count can undo one: F5 reloads, Ctrl+F5 does nothing.
  const Case cases[] = {
      {GDK_KEY_F5, 0, false, UnclaimedKey::reload},
      {GDK_KEY_r, GDK_CONTROL_MASK, false, UnclaimedKey::reload},
      {GDK_KEY_R, GDK_CONTROL_MASK, false, UnclaimedKey::reload},  // Caps Lock
      {GDK_KEY_F5, GDK_SHIFT_MASK, false, UnclaimedKey::reload_bypassing_cache},
      {GDK_KEY_R, GDK_CONTROL_MASK | GDK_SHIFT_MASK, false, UnclaimedKey::reload_bypassing_cache},
      {GDK_KEY_p, GDK_CONTROL_MASK | GDK_MOD2_MASK, false, UnclaimedKey::print},  // Num Lock
      {GDK_KEY_F5, GDK_CONTROL_MASK, false, UnclaimedKey::none},
      {GDK_KEY_w, GDK_CONTROL_MASK, false, UnclaimedKey::close_window},
      {GDK_KEY_W, GDK_CONTROL_MASK, false, UnclaimedKey::close_window},          // Caps Lock
      {GDK_KEY_q, GDK_CONTROL_MASK | GDK_MOD2_MASK, false, UnclaimedKey::quit},  // Num Lock
      {GDK_KEY_f, GDK_CONTROL_MASK, false, UnclaimedKey::find},
      {GDK_KEY_F3, GDK_SHIFT_MASK, false, UnclaimedKey::find_previous},
      {GDK_KEY_Escape, 0, true, UnclaimedKey::close_find},
      {GDK_KEY_w, 0, false, UnclaimedKey::none},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(unclaimed_key(c.key, static_cast<GdkModifierType>(c.modifiers), c.find_bar_open),
              c.expected)
        << gdk_keyval_name(c.key) << " " << c.modifiers;
  }
}

// Reads a menu back as the actions it holds, in order, so it can be compared with a table row. The
// list belongs to the menu and is not freed here.
std::vector<WebKitContextMenuAction> actions_of(WebKitContextMenu* menu) {
  std::vector<WebKitContextMenuAction> actions;
  for (GList* item = webkit_context_menu_get_items(menu); item != nullptr; item = item->next) {
    auto* entry = static_cast<WebKitContextMenuItem*>(item->data);
    actions.push_back(webkit_context_menu_item_is_separator(entry) != FALSE
                          ? WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION
                          : webkit_context_menu_item_get_stock_action(entry));
  }
  return actions;
}

// The reverse of actions_of: a no-action value becomes a separator, others a stock item. The menu
// takes over the items appended to it; the caller owns the menu and has to unref it.
WebKitContextMenu* menu_of(const std::vector<WebKitContextMenuAction>& actions) {
  WebKitContextMenu* menu = webkit_context_menu_new();
  for (WebKitContextMenuAction action : actions) {
    webkit_context_menu_append(menu, action == WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION
                                         ? webkit_context_menu_item_new_separator()
                                         : webkit_context_menu_item_new_from_stock_action(action));
  }
  return menu;
}

TEST(ContextMenu, NoNewWindowOrInspectorEntriesAndNoStraySeparators) {
  constexpr auto kSeparator = WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION;
  struct Case {
    std::vector<WebKitContextMenuAction> offered;
    std::vector<WebKitContextMenuAction> kept;
  };
  // In the first row both ways of opening the link go, and so does the inspector; the separator
  // before it would then end the menu, so it goes too. In the second row one separator is left
  // leading and two stand together: the leading one disappears and the pair shrinks to one. The
  // third row has nothing to remove and must come back unchanged, its separator included.
  const Case cases[] = {
      {{WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK, WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW,
        WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK,
        WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD, kSeparator,
        WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT},
       {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK,
        WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD}},
      {{WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW, kSeparator,
        WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK,
        WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD, kSeparator, kSeparator,
        WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW, WEBKIT_CONTEXT_MENU_ACTION_MEDIA_PLAY},
       {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK,
        WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD, kSeparator,
        WEBKIT_CONTEXT_MENU_ACTION_MEDIA_PLAY}},
      {{WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS, kSeparator, WEBKIT_CONTEXT_MENU_ACTION_CUT,
        WEBKIT_CONTEXT_MENU_ACTION_COPY, WEBKIT_CONTEXT_MENU_ACTION_PASTE},
       {WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS, kSeparator, WEBKIT_CONTEXT_MENU_ACTION_CUT,
        WEBKIT_CONTEXT_MENU_ACTION_COPY, WEBKIT_CONTEXT_MENU_ACTION_PASTE}},
  };
  for (const Case& c : cases) {
    WebKitContextMenu* menu = menu_of(c.offered);
    // The menu is edited in place, so the same object is read back on the next line.
    remove_window_entries(menu);
    EXPECT_EQ(actions_of(menu), c.kept);
    g_object_unref(menu);
  }
}

}  // namespace
}  // namespace nib::gtk
