#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "nib/shell/menu_node.h"
#include "nib/shell/platform_host.h"

namespace nib::gtk {

// What activating an item of a window's menus does: an item of a page goes to the host by rid;
// a predefined item acts here on the window or its web view. Lives as long as the window.
struct MenuTarget {
  PlatformHost& host;
  std::string window_label;
  GtkWindow* window;
  WebKitWebView* view;
};

// Adds widgets for the items of `menu` to `shell`; the accelerators of its items go to
// `accelerators` (none for nullptr). The widgets copy what they show and keep no reference to the
// tree.
void fill_menu_shell(GtkMenuShell* shell, const MenuNode& menu, const MenuTarget& target,
                     GtkAccelGroup* accelerators);

}  // namespace nib::gtk
