/*
 * Answers page commands on menu trees through handlers that the constructor registers by name. A
 * handler turns the rid in its arguments into a shared MenuNode by way of the resource table,
 * checks that the node's kind suits the command, and reads or changes the node in place. Backends
 * do not watch the nodes, so a handler that changes one calls bars_.refresh() afterwards to have
 * the shown bars rebuilt from it. Popups are handed to a window directly and then remembered in
 * the bars, which keeps their items findable by rid.
 */
#include "nib/shell/groups/menu/menu_commands.h"

#include <algorithm>
#include <utility>

#include "nib/shell/groups/image/image_commands.h"
#include "nib/shell/groups/menu/menu_options.h"
#include "nib/shell/groups/resources/resource_args.h"
#include "nib/shell/texts.h"

namespace nib {
namespace {

using nlohmann::json;

// A null node becomes JSON null, which is how "get" reports no match and the set_as commands
// report that there was no previous menu.
json describe(const std::shared_ptr<MenuNode>& node) {
  if (!node) {
    return nullptr;
  }
  return {{"rid", node->rid}, {"id", node->id}, {"kind", kind_name(node->kind)}};
}

bool has_text(MenuKind kind) {
  return kind != MenuKind::menu;
}

// These are the same three kinds for which node_from_options reads an accelerator; the two lists
// must stay in step, or an item could be created with a shortcut that cannot be changed later.
bool takes_accelerator(MenuKind kind) {
  return kind == MenuKind::normal || kind == MenuKind::check || kind == MenuKind::icon;
}

// Callers go on to use the checked value directly, so they depend on fail() not returning.
void require(bool condition, const CommandArgs& args, std::string_view name,
             std::string_view expected) {
  if (!condition) {
    args.fail(name, expected);
  }
}

}  // namespace

MenuCommands::MenuCommands(ResourceTable& table, MenuBars& bars, const WindowRegistry& windows,
                           const PackageIdentity& package_info)
    : CommandGroup("menu"),
      table_(table),
      bars_(bars),
      windows_(windows),
      package_info_(package_info) {
  add("new", [this](const CommandArgs& args, const CallContext& context) {
    return describe(create(args, context));
  });
  add("create_default", [this](const CommandArgs&, const CallContext& context) {
    return describe(create_default(context));
  });
  add("append", [this](const CommandArgs& args, const CallContext& context) {
    // The present item count is the insert position, which puts the new items after the last one.
    add_items(args, context, container(args, context)->items.size());
    return json(nullptr);
  });
  add("prepend", [this](const CommandArgs& args, const CallContext& context) {
    // The new items keep their given order: prepending a, b to a menu holding c gives a, b, c.
    add_items(args, context, 0);
    return json(nullptr);
  });
  add("insert", [this](const CommandArgs& args, const CallContext& context) {
    const auto menu = container(args, context);
    // The bound is the item count itself, not one less: a menu of 3 items takes positions 0 to 3,
    // and 3 appends.
    add_items(args, context, args.required_count("position", menu->items.size()));
    return json(nullptr);
  });
  add("remove", [this](const CommandArgs& args, const CallContext& context) {
    const auto menu = container(args, context);
    const auto item = node(args, context, "item");
    auto& items = menu->items;
    // Compares node pointers among the direct children only, so an item inside a nested submenu is
    // not found. If the item was added twice, the first occurrence goes and the other stays.
    const auto it = std::find(items.begin(), items.end(), item);
    if (it == items.end()) {
      throw CommandFailure(texts::menu_item_not_in_menu(item->rid, menu->rid));
    }
    items.erase(it);
    bars_.refresh();
    return json(nullptr);
  });
  add("remove_at", [this](const CommandArgs& args, const CallContext& context) {
    const auto menu = container(args, context);
    // Must come before the bound below is computed: size() is unsigned, so 0 - 1 would wrap to a
    // huge limit and let a bad position through.
    if (menu->items.empty()) {
      throw CommandFailure(texts::menu_empty(menu->rid));
    }
    const auto position = args.required_count("position", menu->items.size() - 1);
    // Holds its own reference, so the node is still alive for describe() after the vector drops
    // it.
    auto removed = menu->items[position];
    menu->items.erase(menu->items.begin() + static_cast<std::ptrdiff_t>(position));
    bars_.refresh();
    return describe(removed);
  });
  add("items", [this](const CommandArgs& args, const CallContext& context) {
    json items = json::array();
    for (const auto& item : container(args, context)->items) {
      items.push_back(describe(item));
    }
    return items;
  });
  add("get", [this](const CommandArgs& args, const CallContext& context) {
    const auto menu = container(args, context);
    // Searches the nested submenus too, but never matches the menu itself.
    return describe(menu->find_id(args.required_string("id")));
  });
  add("text", [this](const CommandArgs& args, const CallContext& context) {
    const auto item = node(args, context);
    if (!has_text(item->kind)) {
      throw CommandFailure(texts::menu_kind_lacks(item->rid, kind_name(item->kind), "text"));
    }
    return json(item->text);
  });
  add("set_text", [this](const CommandArgs& args, const CallContext& context) {
    const auto item = node(args, context);
    // Read before the kind check, so a missing or wrong argument is reported ahead of an
    // unsuitable kind. The node changes only after both have passed.
    std::string text = args.required_string("text");
    if (!has_text(item->kind)) {
      throw CommandFailure(texts::menu_kind_lacks(item->rid, kind_name(item->kind), "text"));
    }
    item->text = std::move(text);
    bars_.refresh();
    return json(nullptr);
  });
  add("is_enabled", [this](const CommandArgs& args, const CallContext& context) {
    return json(node(args, context)->enabled);
  });
  add("set_enabled", [this](const CommandArgs& args, const CallContext& context) {
    const auto item = node(args, context);
    item->enabled = args.required_bool("enabled");
    bars_.refresh();
    return json(nullptr);
  });
  add("is_checked", [this](const CommandArgs& args, const CallContext& context) {
    const auto item = node(args, context);
    if (item->kind != MenuKind::check) {
      throw CommandFailure(texts::menu_kind_lacks(item->rid, kind_name(item->kind), "check mark"));
    }
    return json(item->checked);
  });
  add("set_checked", [this](const CommandArgs& args, const CallContext& context) {
    const auto item = node(args, context);
    const bool checked = args.required_bool("checked");
    if (item->kind != MenuKind::check) {
      throw CommandFailure(texts::menu_kind_lacks(item->rid, kind_name(item->kind), "check mark"));
    }
    item->checked = checked;
    bars_.refresh();
    return json(nullptr);
  });
  add("set_icon", [this](const CommandArgs& args, const CallContext& context) {
    const auto item = node(args, context);
    // Stays empty when no icon is given, and the assignment below then removes the item's present
    // icon.
    std::optional<RgbaImage> icon;
    if (args.find("icon") != nullptr) {
      icon = image_arg(table_, args, context, "icon")->image();
    }
    if (item->kind != MenuKind::icon) {
      throw CommandFailure(texts::menu_kind_lacks(item->rid, kind_name(item->kind), "icon"));
    }
    item->icon = std::move(icon);
    bars_.refresh();
    return json(nullptr);
  });
  add("set_accelerator", [this](const CommandArgs& args, const CallContext& context) {
    const auto item = node(args, context);
    const auto text = args.optional_string("accelerator");
    // Without accelerator text this stays empty and clears the shortcut. Text that does not parse
    // throws here, before the item is touched.
    std::optional<Accelerator> accelerator;
    if (text) {
      accelerator = parsed_accelerator(*text);
    }
    if (!takes_accelerator(item->kind)) {
      throw CommandFailure(texts::menu_kind_lacks(item->rid, kind_name(item->kind), "accelerator"));
    }
    item->accelerator = std::move(accelerator);
    bars_.refresh();
    return json(nullptr);
  });
  add("popup", [this](const CommandArgs& args, const CallContext& context) {
    const auto menu = container(args, context);
    // Defaults to the window the call came from.
    const std::string label =
        args.optional_string("window").value_or(std::string(context.window_label));
    std::optional<MenuPosition> position;
    if (const json* at = args.find("at")) {
      // The order of the tests matters: contains() guards the const operator[], which must not be
      // used with a key that is absent.
      require(at->is_object() && at->contains("x") && at->contains("y") && (*at)["x"].is_number() &&
                  (*at)["y"].is_number(),
              args, "at", "an object with numbers `x` and `y`");
      position = MenuPosition{(*at)["x"].get<double>(), (*at)["y"].get<double>()};
    }
    PlatformWindow* window = windows_.find_window(label);
    if (window == nullptr) {
      throw CommandFailure(texts::window_not_found(label));
    }
    if (auto error = window->popup_menu(*menu, position)) {
      throw CommandFailure(*error);
    }
    // Done only after the backend has opened the popup. It replaces the popup remembered before,
    // whose items find_shown() then finds only if a bar holds them too.
    bars_.remember_popup(menu);
    return json(nullptr);
  });
  add("set_as_window_menu", [this](const CommandArgs& args, const CallContext& context) {
    const auto menu = node(args, context);
    // Stricter than container(): a submenu also holds items but cannot serve as a bar.
    if (menu->kind != MenuKind::menu) {
      args.fail("rid", "the id of a menu");
    }
    const std::string label =
        args.optional_string("window").value_or(std::string(context.window_label));
    return describe(bars_.set_window_menu(label, menu));
  });
  add("set_as_app_menu", [this](const CommandArgs& args, const CallContext& context) {
    const auto menu = node(args, context);
    if (menu->kind != MenuKind::menu) {
      args.fail("rid", "the id of a menu");
    }
    return describe(bars_.set_app_menu(menu));
  });
  // Only one other desktop system has a global Window and Help menu; here they do nothing.
  for (const char* command : {"set_as_windows_menu_for_nsapp", "set_as_help_menu_for_nsapp"}) {
    add(command, [this](const CommandArgs& args, const CallContext& context) {
      node(args, context);  // an unknown id still fails
      return json(nullptr);
    });
  }
}

std::shared_ptr<MenuNode> MenuCommands::node(const CommandArgs& args, const CallContext& context,
                                             std::string_view name) const {
  // The lookup is made with the caller's context, and `name` selects the argument that carries the
  // id.
  return resource_arg<MenuNode>(table_, args, context, name, "a menu or menu item");
}

// For commands that work on an item list; plain items are refused here, so callers can use `items`
// without checking the kind.
std::shared_ptr<MenuNode> MenuCommands::container(const CommandArgs& args,
                                                  const CallContext& context) const {
  auto menu = node(args, context);
  if (!menu->holds_items()) {
    args.fail("rid", "the id of a menu or submenu");
  }
  return menu;
}

// Registers a new node under the calling web view and gives it its rid. An id the page left empty
// becomes the rid in decimal, so rid 12 gives id "12"; the rid must therefore be set first.
std::shared_ptr<MenuNode> MenuCommands::keep(const CallContext& context,
                                             std::shared_ptr<MenuNode> node) {
  node->rid = table_.add(context.webview_label, node);
  if (node->id.empty()) {
    node->id = std::to_string(node->rid);
  }
  return node;
}

// Works in two passes: it resolves and checks the whole list, then inserts it in one step, so a
// bad id in the middle leaves the menu unchanged. `position` must not exceed the menu's item
// count.
void MenuCommands::add_items(const CommandArgs& args, const CallContext& context,
                             std::size_t position) {
  const auto menu = container(args, context);
  const json* items = args.find("items");
  if (items == nullptr) {
    throw InvalidArguments(texts::argument_missing(args.key(), "items"));
  }
  require(items->is_array(), args, "items", "an array of menu item ids");
  std::vector<std::shared_ptr<MenuNode>> adding;
  for (const json& rid : *items) {
    // Wraps the bare id as an argument object, for instance 7 as {"item": 7}, so that node() can
    // resolve it like a named argument.
    const json one{{"item", rid}};
    const CommandArgs item_args(args.key(), one);
    if (!item_args.optional_count("item", kMaxResourceId)) {
      args.fail("items", "an array of menu item ids");
    }
    auto item = node(item_args, context, "item");
    if (item->kind == MenuKind::menu) {
      throw CommandFailure(texts::menu_not_an_item(item->rid));
    }
    // Keeps the tree free of cycles, which the recursive searches in MenuNode need in order to
    // end. If submenu 5 holds submenu 8, adding 5 to 8 is refused, and so is adding 8 to itself.
    if (item->contains(*menu)) {
      throw CommandFailure(texts::menu_would_contain_itself(item->rid, menu->rid));
    }
    adding.push_back(std::move(item));
  }
  menu->items.insert(menu->items.begin() + static_cast<std::ptrdiff_t>(position), adding.begin(),
                     adding.end());
  bars_.refresh();
}

}  // namespace nib
