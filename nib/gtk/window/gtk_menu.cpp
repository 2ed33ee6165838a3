/*
 * Turns a menu tree into GTK menu widgets and carries out what activating an item does. The tree
 * is walked recursively, and each item that is neither a separator nor a submenu gets its own
 * heap-allocated action, freed together with its signal connection. On activation a predefined
 * item acts at once on the window or its web view, while another item's rid goes to the host from
 * an idle callback. The actions point to the menu target instead of copying it, so it must outlive
 * the widgets.
 */
#include "nib/gtk/window/gtk_menu.h"

#include <array>
#include <string_view>
#include <utility>

#include "nib/gtk/window/gdk_icon.h"

namespace nib::gtk {
namespace {

// Side of the square that an item's picture is scaled to, whatever its proportions.
constexpr int kIconSize = 16;

// GDK key names of the accelerator keys that are not a letter, a digit or F1-F24.
constexpr std::array<std::pair<std::string_view, const char*>, 26> kKeyNames{{
    {"Space", "space"},
    {"Enter", "Return"},
    {"Tab", "Tab"},
    {"Backspace", "BackSpace"},
    {"Delete", "Delete"},
    {"Escape", "Escape"},
    {"Insert", "Insert"},
    {"Home", "Home"},
    {"End", "End"},
    {"PageUp", "Page_Up"},
    {"PageDown", "Page_Down"},
    {"Up", "Up"},
    {"Down", "Down"},
    {"Left", "Left"},
    {"Right", "Right"},
    {"Plus", "plus"},
    {"Minus", "minus"},
    {"Equal", "equal"},
    {"Comma", "comma"},
    {"Period", "period"},
    {"Slash", "slash"},
    {"Semicolon", "semicolon"},
    {"Quote", "apostrophe"},
    {"Backquote", "grave"},
    {"BracketLeft", "bracketleft"},
    {"BracketRight", "bracketright"},
}};

// A single character is looked up in lower case, so "K" gives the key k, and Shift comes only from
// the accelerator's modifiers. Longer names are matched exactly, including case: "PageUp" becomes
// "Page_Up".
guint keyval_of(const std::string& key) {
  if (key.size() == 1) {
    const char lower[] = {static_cast<char>(g_ascii_tolower(key[0])), '\0'};
    return gdk_keyval_from_name(lower);
  }
  for (const auto& [name, gdk_name] : kKeyNames) {
    if (name == key) {
      return gdk_keyval_from_name(gdk_name);
    }
  }
  if (key == "Backslash") {
    return gdk_keyval_from_name("backslash");
  }
  // A name GDK does not know gives GDK_KEY_VoidSymbol, not an error.
  return gdk_keyval_from_name(key.c_str());  // F1 to F24
}

// Each flag adds its own bit, so Ctrl with Shift gives both masks together, and no flag gives 0,
// the key alone. GDK_MOD1_MASK is normally the Alt key.
GdkModifierType modifiers_of(const Accelerator& accelerator) {
  int mods = 0;
  mods |= accelerator.ctrl ? GDK_CONTROL_MASK : 0;
  mods |= accelerator.alt ? GDK_MOD1_MASK : 0;
  mods |= accelerator.shift ? GDK_SHIFT_MASK : 0;
  mods |= accelerator.super ? GDK_SUPER_MASK : 0;
  return static_cast<GdkModifierType>(mods);
}

// What an activation needs, copied from the menu node so that the tree may go once the widgets are
// built. Only the target is borrowed. The rid serves items reported to the host; the predefined
// kind and the about texts serve those run here.
struct ItemAction {
  const MenuTarget* target;
  std::uint64_t rid;
  MenuKind kind;
  PredefinedItem predefined;
  std::string about_name;
  std::string about_version;
};

void run_predefined(const ItemAction& action) {
  const MenuTarget& target = *action.target;
  const auto edit = [&](const char* command) {
    webkit_web_view_execute_editing_command(target.view, command);
  };
  // Null until the window is realized; the state is then empty and counts as not fullscreen.
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(target.window));
  const GdkWindowState state =
      gdk_window != nullptr ? gdk_window_get_state(gdk_window) : GdkWindowState{};
  switch (action.predefined) {
    case PredefinedItem::separator:
      break;
    case PredefinedItem::copy:
      edit(WEBKIT_EDITING_COMMAND_COPY);
      break;
    case PredefinedItem::cut:
      edit(WEBKIT_EDITING_COMMAND_CUT);
      break;
    case PredefinedItem::paste:
      edit(WEBKIT_EDITING_COMMAND_PASTE);
      break;
    case PredefinedItem::select_all:
      edit(WEBKIT_EDITING_COMMAND_SELECT_ALL);
      break;
    case PredefinedItem::undo:
      edit(WEBKIT_EDITING_COMMAND_UNDO);
      break;
    case PredefinedItem::redo:
      edit(WEBKIT_EDITING_COMMAND_REDO);
      break;
    case PredefinedItem::minimize:
      gtk_window_iconify(target.window);
      break;
    case PredefinedItem::maximize:
      // Works as a toggle, so the same item also brings the window back to its normal size.
      if (gtk_window_is_maximized(target.window) != FALSE) {
        gtk_window_unmaximize(target.window);
      } else {
        gtk_window_maximize(target.window);
      }
      break;
    case PredefinedItem::fullscreen:
      // GTK 3 has no getter for fullscreen on the window, so the GDK state tells which way to
      // toggle.
      if ((state & GDK_WINDOW_STATE_FULLSCREEN) != 0) {
        gtk_window_unfullscreen(target.window);
      } else {
        gtk_window_fullscreen(target.window);
      }
      break;
    case PredefinedItem::close_window:
      // Asks for closing as the title bar's button does instead of destroying the window, so a
      // delete-event handler can still keep it open.
      gtk_window_close(target.window);
      break;
    case PredefinedItem::quit: {
      // Closing every window ends the loop the way closing the last one does.
      GList* windows = gtk_window_list_toplevels();
      for (GList* it = windows; it != nullptr; it = it->next) {
        // The list also holds popup windows, such as those menus are shown in; these are passed
        // over.
        if (gtk_window_get_window_type(GTK_WINDOW(it->data)) == GTK_WINDOW_TOPLEVEL) {
          gtk_window_close(GTK_WINDOW(it->data));
        }
      }
      // Frees only the list; the windows in it belong to GTK.
      g_list_free(windows);
      break;
    }
    case PredefinedItem::about:
      gtk_show_about_dialog(target.window, "program-name", action.about_name.c_str(), "version",
                            action.about_version.c_str(), nullptr);
      break;
  }
}

// Carries its own copy of the label and rid, because the item and its action may be gone by the
// time the idle callback runs. The host is only pointed to and must still exist then.
struct Activation {
  PlatformHost* host;
  std::string window_label;
  std::uint64_t rid;
};

void on_activate(GtkMenuItem* /*item*/, gpointer data) {
  const auto* action = static_cast<const ItemAction*>(data);
  if (action->kind == MenuKind::predefined) {
    run_predefined(*action);
    return;
  }
  // Reported once the menu's own signal has ended: the host may rebuild the menu in answer.
  auto* activation =
      new Activation{&action->target->host, action->target->window_label, action->rid};
  // G_SOURCE_REMOVE ends the source after one run. The last callback frees the activation, also
  // when the source is removed before it has run.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer pending) {
        const auto* reported = static_cast<const Activation*>(pending);
        reported->host->menu_item_activated(reported->window_label, reported->rid);
        return G_SOURCE_REMOVE;
      },
      activation, [](gpointer pending) { delete static_cast<Activation*>(pending); });
}

GtkWidget* labelled_item(const MenuNode& node) {
  if (node.kind == MenuKind::check) {
    return gtk_check_menu_item_new_with_label(node.text.c_str());
  }
  // An icon item without a picture falls through to the plain labelled item below.
  if (node.kind == MenuKind::icon && node.icon) {
    GtkWidget* item = gtk_menu_item_new();
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    // This borrows the node's bytes, and so does the pixbuf made from it. The scaled pixbuf has
    // its own pixels, so the widget does not depend on the tree afterwards. If the picture is
    // rejected, the item shows just its text.
    const Image view{node.icon->rgba, node.icon->width, node.icon->height};
    if (auto pixbuf = pixbuf_of(view)) {
      auto scaled = GObjectRef<GdkPixbuf>::adopt(
          gdk_pixbuf_scale_simple(pixbuf.get(), kIconSize, kIconSize, GDK_INTERP_BILINEAR));
      gtk_container_add(GTK_CONTAINER(box), gtk_image_new_from_pixbuf(scaled.get()));
    }
    GtkWidget* label = gtk_accel_label_new(node.text.c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    // The label sits in a box made here, so it has to be told which widget's accelerator to
    // display.
    gtk_accel_label_set_accel_widget(GTK_ACCEL_LABEL(label), item);
    gtk_box_pack_start(GTK_BOX(box), label, TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(item), box);
    return item;
  }
  return gtk_menu_item_new_with_label(node.text.c_str());
}

}  // namespace

void fill_menu_shell(GtkMenuShell* shell, const MenuNode& menu, const MenuTarget& target,
                     GtkAccelGroup* accelerators) {
  for (const auto& node : menu.items) {
    GtkWidget* item = nullptr;
    if (node->kind == MenuKind::predefined && node->predefined == PredefinedItem::separator) {
      item = gtk_separator_menu_item_new();
    } else if (node->kind == MenuKind::submenu) {
      item = gtk_menu_item_new_with_label(node->text.c_str());
      GtkWidget* submenu = gtk_menu_new();
      if (accelerators != nullptr) {
        gtk_menu_set_accel_group(GTK_MENU(submenu), accelerators);
      }
      // Fills the submenu with the same target and accelerator group, so nested items act and
      // respond to keys like those at the top.
      fill_menu_shell(GTK_MENU_SHELL(submenu), *node, target, accelerators);
      gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), submenu);
    } else {
      item = labelled_item(*node);
      if (node->kind == MenuKind::check) {
        // Set before connecting: setting the state activates the item.
        gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), node->checked ? TRUE : FALSE);
      }
      // Without an accelerator group the item still works but gets no shortcut. GTK_ACCEL_VISIBLE
      // lets the label show the keys.
      if (node->accelerator && accelerators != nullptr) {
        gtk_widget_add_accelerator(item, "activate", accelerators,
                                   keyval_of(node->accelerator->key),
                                   modifiers_of(*node->accelerator), GTK_ACCEL_VISIBLE);
      }
      auto* action = new ItemAction{&target,          node->rid,        node->kind,
                                    node->predefined, node->about_name, node->about_version};
      // The closure's notify deletes the action when the handler goes, which happens at the latest
      // with the item.
      g_signal_connect_data(
          item, "activate", G_CALLBACK(on_activate), action,
          [](gpointer data, GClosure*) { delete static_cast<ItemAction*>(data); }, GConnectFlags{});
    }
    // Applies to each kind of item; a submenu made insensitive cannot be opened. Appending then
    // hands the new widget over to the shell.
    gtk_widget_set_sensitive(item, node->enabled ? TRUE : FALSE);
    gtk_menu_shell_append(shell, item);
  }
}

}  // namespace nib::gtk
