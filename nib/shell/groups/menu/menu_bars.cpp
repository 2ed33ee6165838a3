/*
 * Hands menus to window backends and records by label which node tree a window was last given. The
 * backend is asked first and the map changed after, so later refreshes and rid lookups work from
 * menus that a backend accepted.
 */
#include "nib/shell/groups/menu/menu_bars.h"

#include <utility>

#include "nib/shell/command_group.h"

namespace nib {

std::shared_ptr<MenuNode> MenuBars::set_window_menu(std::string_view window_label,
                                                    std::shared_ptr<MenuNode> menu) {
  PlatformWindow* window = windows_.find_window(window_label);
  if (window == nullptr) {
    throw CommandFailure("window not found: " + std::string(window_label));
  }
  if (auto error = window->set_menu(menu.get())) {
    throw CommandFailure(*error);
  }
  // For a label not seen before, operator[] makes a null entry, so the caller gets null as the
  // previous menu.
  auto& shown = window_menus_[std::string(window_label)];
  return std::exchange(shown, std::move(menu));
}

// The loop passes copies of the pointer because the node is moved only in the last step. An
// exception from a window leaves app_menu_ as it was.
std::shared_ptr<MenuNode> MenuBars::set_app_menu(std::shared_ptr<MenuNode> menu) {
  for (const std::string& label : windows_.window_labels()) {
    set_window_menu(label, menu);
  }
  return std::exchange(app_menu_, std::move(menu));
}

void MenuBars::refresh() const {
  for (const auto& [label, menu] : window_menus_) {
    if (PlatformWindow* window = windows_.find_window(label); window != nullptr && menu) {
      (void)window->set_menu(menu.get());
    }
  }
}

void MenuBars::forget_window(std::string_view window_label) {
  if (auto it = window_menus_.find(window_label); it != window_menus_.end()) {
    window_menus_.erase(it);
  }
}

MenuNode* MenuBars::find_shown(std::uint64_t rid) const {
  for (const auto& [label, menu] : window_menus_) {
    if (MenuNode* found = menu ? menu->find_rid(rid) : nullptr) {
      return found;
    }
  }
  return popup_ ? popup_->find_rid(rid) : nullptr;
}

}  // namespace nib
