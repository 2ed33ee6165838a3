#include "nib/shell/menu_node.h"

#include <array>
#include <utility>

namespace nib {
namespace {

constexpr std::array<std::pair<MenuKind, std::string_view>, 6> kKindNames{{
    {MenuKind::menu, "Menu"},
    {MenuKind::submenu, "Submenu"},
    {MenuKind::normal, "MenuItem"},
    {MenuKind::check, "Check"},
    {MenuKind::icon, "Icon"},
    {MenuKind::predefined, "Predefined"},
}};

struct Predefined {
  PredefinedItem item;
  std::string_view name;
  std::string_view label;
};

constexpr std::array<Predefined, 13> kPredefined{{
    {PredefinedItem::separator, "Separator", ""},
    {PredefinedItem::copy, "Copy", "Copy"},
    {PredefinedItem::cut, "Cut", "Cut"},
    {PredefinedItem::paste, "Paste", "Paste"},
    {PredefinedItem::select_all, "SelectAll", "Select All"},
    {PredefinedItem::undo, "Undo", "Undo"},
    {PredefinedItem::redo, "Redo", "Redo"},
    {PredefinedItem::minimize, "Minimize", "Minimize"},
    {PredefinedItem::maximize, "Maximize", "Maximize"},
    {PredefinedItem::fullscreen, "Fullscreen", "Toggle Full Screen"},
    {PredefinedItem::close_window, "CloseWindow", "Close Window"},
    {PredefinedItem::quit, "Quit", "Quit"},
    {PredefinedItem::about, "About", "About"},
}};

}  // namespace

bool MenuNode::contains(const MenuNode& node) const {
  if (&node == this) {
    return true;
  }
  for (const auto& item : items) {
    if (item->contains(node)) {
      return true;
    }
  }
  return false;
}

MenuNode* MenuNode::find_rid(std::uint64_t wanted) {
  if (rid == wanted) {
    return this;
  }
  for (const auto& item : items) {
    if (MenuNode* found = item->find_rid(wanted)) {
      return found;
    }
  }
  return nullptr;
}

std::shared_ptr<MenuNode> MenuNode::find_id(std::string_view wanted) const {
  for (const auto& item : items) {
    if (item->id == wanted) {
      return item;
    }
    if (auto found = item->find_id(wanted)) {
      return found;
    }
  }
  return nullptr;
}

std::string_view kind_name(MenuKind kind) {
  for (const auto& [value, name] : kKindNames) {
    if (value == kind) {
      return name;
    }
  }
  return {};
}

std::optional<MenuKind> kind_from_name(std::string_view name) {
  for (const auto& [value, kind_text] : kKindNames) {
    if (kind_text == name) {
      return value;
    }
  }
  return std::nullopt;
}

std::string_view predefined_name(PredefinedItem item) {
  for (const Predefined& entry : kPredefined) {
    if (entry.item == item) {
      return entry.name;
    }
  }
  return {};
}

std::optional<PredefinedItem> predefined_from_name(std::string_view name) {
  for (const Predefined& entry : kPredefined) {
    if (entry.name == name) {
      return entry.item;
    }
  }
  return std::nullopt;
}

std::string_view predefined_label(PredefinedItem item) {
  for (const Predefined& entry : kPredefined) {
    if (entry.item == item) {
      return entry.label;
    }
  }
  return {};
}

}  // namespace nib
