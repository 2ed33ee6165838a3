#include "nib/gtk/webkit/context_menu.h"

#include <algorithm>
#include <array>

namespace nib::gtk {
namespace {

constexpr std::array kRemoved{
    // A link opens as its click would (a new-window link goes to the system's browser); the
    // menu offers no way around that.
    WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK,
    WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW,
    WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW,
    WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW,
    WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW,
    WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW,
    WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT,
};

bool removed(WebKitContextMenuItem* item) {
  const WebKitContextMenuAction action = webkit_context_menu_item_get_stock_action(item);
  return std::find(kRemoved.begin(), kRemoved.end(), action) != kRemoved.end();
}

}  // namespace

void remove_window_entries(WebKitContextMenu* menu) {
  GList* item = webkit_context_menu_get_items(menu);
  while (item != nullptr) {
    GList* next = item->next;
    auto* entry = static_cast<WebKitContextMenuItem*>(item->data);
    if (removed(entry)) {
      webkit_context_menu_remove(menu, entry);
    } else if (WebKitContextMenu* submenu = webkit_context_menu_item_get_submenu(entry)) {
      remove_window_entries(submenu);
    }
    item = next;
  }
  // A separator left first, last or twice in a row by the removals goes too.
  bool previous_was_separator = true;
  item = webkit_context_menu_get_items(menu);
  while (item != nullptr) {
    GList* next = item->next;
    auto* entry = static_cast<WebKitContextMenuItem*>(item->data);
    const bool separator = webkit_context_menu_item_is_separator(entry) != FALSE;
    if (separator && (previous_was_separator || next == nullptr)) {
      webkit_context_menu_remove(menu, entry);
    } else {
      previous_was_separator = separator;
    }
    item = next;
  }
}

}  // namespace nib::gtk
