#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "nib/shell/menu_node.h"

namespace nib::win32 {

// What choosing one item of a system menu does: report the page's item by rid, or run the
// predefined action.
struct MenuChoice {
  std::uint64_t rid = 0;
  MenuKind kind = MenuKind::normal;
  PredefinedItem predefined = PredefinedItem::separator;
  std::string about_name;
  std::string about_version;
};

// A system menu (a menu bar or a popup menu) built from a menu tree. Items get command ids from
// `first_command` on; the built menu copies what it shows and keeps no reference to the tree.
// Labels are shown as written: "&" marks no access key (it is doubled for the system).
class Win32Menu {
 public:
  enum class Kind { bar, popup };

  Win32Menu(const MenuNode& menu, Kind kind, unsigned dpi, WORD first_command);
  ~Win32Menu();
  Win32Menu(const Win32Menu&) = delete;
  Win32Menu& operator=(const Win32Menu&) = delete;

  HMENU handle() const { return menu_; }
  // The choice behind a command id of this menu, or nullptr.
  const MenuChoice* choice(WORD command) const;
  // A system accelerator table for the enabled items' accelerators, or nullptr when none has
  // one. The caller owns it (DestroyAcceleratorTable).
  HACCEL make_accelerator_table() const;
  // The window showing this menu as its bar is being destroyed and destroys the menu with itself.
  void leave_to_window() { menu_ = nullptr; }

 private:
  void fill(HMENU target, const MenuNode& menu, bool enabled);
  void add_item(HMENU target, const MenuNode& node, bool enabled);

  HMENU menu_ = nullptr;
  unsigned dpi_;
  WORD first_command_;
  std::vector<MenuChoice> choices_;  // by command id - first_command_
  std::vector<ACCEL> accelerators_;
  std::vector<HBITMAP> bitmaps_;
};

// The label shown for an item: "&" doubled, the accelerator's text after a tab.
std::wstring menu_label(const MenuNode& node);

}  // namespace nib::win32
