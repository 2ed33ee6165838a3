// menu|new and menu|create_default: making menus and items.
#include <utility>

#include "nib/shell/groups/image/image_commands.h"
#include "nib/shell/groups/menu/menu_commands.h"
#include "nib/shell/groups/menu/menu_options.h"
#include "nib/shell/texts.h"

namespace nib {
namespace {

constexpr std::string_view kKinds = "one of Menu, Submenu, MenuItem, Check, Icon, Predefined";

}  // namespace

// Builds the node from its options, registers it, and only then fills it. An image named by "icon"
// is looked up with the caller's context through the callback.
std::shared_ptr<MenuNode> MenuCommands::create(const CommandArgs& args,
                                               const CallContext& context) {
  const auto kind = kind_from_name(args.required_string("kind"));
  if (!kind) {
    args.fail("kind", kKinds);
  }
  const nlohmann::json* options_value = args.find("options");
  // A named object gives both branches of the conditional below an lvalue of the same type, so no
  // temporary is made there.
  const nlohmann::json no_options = nlohmann::json::object();
  if (options_value != nullptr && !options_value->is_object()) {
    args.fail("options", "an object");
  }
  const CommandArgs options(args.key(), options_value != nullptr ? *options_value : no_options);
  auto node = node_from_options(
      *kind, options,
      [&](const CommandArgs& with_icon) {
        return image_arg(table_, with_icon, context, "icon")->image();
      },
      package_info_);
  // Must precede add_items(), which finds its target through the table by the rid assigned here.
  keep(context, node);
  if (node->holds_items() && options.find("items") != nullptr) {
    // Builds the arguments an "append" call would carry. The menu is still empty, so position 0
    // keeps the given order. For kinds that hold no items, an "items" option is ignored.
    const nlohmann::json append{{"rid", node->rid}, {"items", *options.find("items")}};
    add_items(CommandArgs(args.key(), append), context, 0);
  }
  return node;
}

std::shared_ptr<MenuNode> MenuCommands::create_default(const CallContext& context) {
  const auto make = [&](MenuKind kind, std::string text) {
    auto node = std::make_shared<MenuNode>();
    node->kind = kind;
    node->text = std::move(text);
    return keep(context, node);
  };
  const auto predefined = [&](PredefinedItem item) {
    auto node = make(MenuKind::predefined, std::string(predefined_label(item)));
    node->predefined = item;
    if (item == PredefinedItem::about) {
      // For a package named Notes the item reads "About Notes".
      node->text += " " + package_info_.name;
      node->about_name = package_info_.name;
      node->about_version = package_info_.version.to_string();
    }
    return node;
  };
  using P = PredefinedItem;
  const auto submenu = [&](std::string text, std::initializer_list<PredefinedItem> items) {
    auto node = make(MenuKind::submenu, std::move(text));
    for (PredefinedItem item : items) {
      // Added directly, without the checks and refresh of add_items(): the nodes are new, so no
      // cycle can arise, and no window shows them yet.
      node->items.push_back(predefined(item));
    }
    return node;
  };
  auto bar = make(MenuKind::menu, "");
  // Elements in braces are evaluated from left to right, so the nodes are registered in menu
  // order, after the bar itself.
  bar->items = {
      submenu(package_info_.name, {P::about, P::separator, P::quit}),
      submenu("Edit", {P::undo, P::redo, P::separator, P::cut, P::copy, P::paste, P::select_all}),
      submenu("View", {P::fullscreen}),
      submenu("Window", {P::minimize, P::maximize, P::separator, P::close_window}),
      submenu("Help", {}),
  };
  return bar;
}

}  // namespace nib
