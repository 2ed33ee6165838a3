#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nib/image/rgba_image.h"
#include "nib/shell/accelerator.h"
#include "nib/shell/resource.h"

namespace nib {

enum class MenuKind { menu, submenu, normal, check, icon, predefined };

// The items the toolkit provides itself; activating one runs its action, not a page's handler.
enum class PredefinedItem {
  separator,
  copy,
  cut,
  paste,
  select_all,
  undo,
  redo,
  minimize,
  maximize,
  fullscreen,
  close_window,
  quit,
  about,
};

// A menu (a menu bar or popup), a submenu or an item, as a host object of a page. Backends read
// it to build their widgets and report activations by `rid`.
class MenuNode final : public Resource {
 public:
  MenuKind kind = MenuKind::normal;
  std::uint64_t rid = 0;
  std::string id;  // the page's name for it, sent with its "menu" events
  std::string text;
  bool enabled = true;
  bool checked = false;                    // check items
  std::optional<Accelerator> accelerator;  // normal, check and icon items
  std::optional<RgbaImage> icon;           // icon items
  PredefinedItem predefined = PredefinedItem::separator;
  std::string about_name;  // the about item's application name and version
  std::string about_version;
  std::vector<std::shared_ptr<MenuNode>> items;  // menus and submenus

  bool holds_items() const { return kind == MenuKind::menu || kind == MenuKind::submenu; }
  // Whether `node` is this node or lies anywhere inside it.
  bool contains(const MenuNode& node) const;
  // The node with this rid in this tree, or nullptr.
  MenuNode* find_rid(std::uint64_t wanted);
  // The first node below this one (not itself) with this id, depth first, or nullptr.
  std::shared_ptr<MenuNode> find_id(std::string_view wanted) const;
};

std::string_view kind_name(MenuKind kind);
std::optional<MenuKind> kind_from_name(std::string_view name);
std::string_view predefined_name(PredefinedItem item);
std::optional<PredefinedItem> predefined_from_name(std::string_view name);
// The label a predefined item shows when the page gave none ("Copy", "Select All", ...).
std::string_view predefined_label(PredefinedItem item);

}  // namespace nib

namespace nib {

// Where a popup menu opens: logical pixels from the top-left corner of the window's web view.
struct MenuPosition {
  double x = 0;
  double y = 0;
};

}  // namespace nib
