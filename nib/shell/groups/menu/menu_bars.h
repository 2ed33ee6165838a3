#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "nib/shell/menu_node.h"
#include "nib/shell/window_registry.h"

namespace nib {

// Which menu each window shows as its menu bar, and the application menu (the bar of every
// window). Every change goes to the windows' backends at once; after a menu or one of its items
// changes, refresh() shows the new state.
class MenuBars {
 public:
  explicit MenuBars(const WindowRegistry& windows) : windows_(windows) {}

  // Answers the window's previous menu. Fails with the backend's error text.
  std::shared_ptr<MenuNode> set_window_menu(std::string_view window_label,
                                            std::shared_ptr<MenuNode> menu);
  // Answers the previous application menu.
  std::shared_ptr<MenuNode> set_app_menu(std::shared_ptr<MenuNode> menu);
  void refresh() const;
  void forget_window(std::string_view window_label);

  // The menu item with this rid in any menu shown now (bars and the last popup), or nullptr.
  MenuNode* find_shown(std::uint64_t rid) const;
  void remember_popup(std::shared_ptr<MenuNode> menu) { popup_ = std::move(menu); }

 private:
  const WindowRegistry& windows_;
  std::map<std::string, std::shared_ptr<MenuNode>, std::less<>> window_menus_;
  std::shared_ptr<MenuNode> app_menu_;
  std::shared_ptr<MenuNode> popup_;
};

}  // namespace nib
