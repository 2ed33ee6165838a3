/*
 * Turns a page's options into an unregistered MenuNode and accelerator text into an Accelerator.
 * Only options that suit the kind are read, so a "checked" on a plain item is ignored. Bad values
 * end in exceptions, and no half-made node reaches the caller.
 */
#include "nib/shell/groups/menu/menu_options.h"

#include <utility>
#include <variant>

#include "nib/shell/texts.h"

namespace nib {

Accelerator parsed_accelerator(const std::string& text) {
  auto parsed = parse_accelerator(text);
  // The string alternative of the variant holds the reason for the failure; otherwise it holds the
  // accelerator.
  if (auto* error = std::get_if<std::string>(&parsed)) {
    throw CommandFailure(texts::invalid_accelerator(text, *error));
  }
  return std::get<Accelerator>(std::move(parsed));
}

std::shared_ptr<MenuNode> node_from_options(
    MenuKind kind, const CommandArgs& options,
    const std::function<RgbaImage(const CommandArgs&)>& icon_of,
    const PackageIdentity& package_info) {
  auto node = std::make_shared<MenuNode>();
  node->kind = kind;
  // An empty id is filled in from the rid when the node is registered.
  node->id = options.optional_string("id").value_or("");
  node->text = options.optional_string("text").value_or("");
  node->enabled = options.optional_bool("enabled").value_or(true);
  if (kind == MenuKind::check) {
    node->checked = options.optional_bool("checked").value_or(false);
  }
  if (kind == MenuKind::normal || kind == MenuKind::check || kind == MenuKind::icon) {
    if (auto accelerator = options.optional_string("accelerator")) {
      node->accelerator = parsed_accelerator(*accelerator);
    }
  }
  if (kind == MenuKind::icon && options.find("icon") != nullptr) {
    node->icon = icon_of(options);
  }
  if (kind == MenuKind::predefined) {
    const std::string item = options.required_string("item");
    auto predefined = predefined_from_name(item);
    if (!predefined) {
      options.fail("item",
                   "one of Separator, Copy, Cut, Paste, SelectAll, Undo, Redo, Minimize, "
                   "Maximize, Fullscreen, CloseWindow, Quit, About");
    }
    node->predefined = *predefined;
    // A text given by the page is kept as it is; the package name is added only to the default
    // label of the about item.
    if (node->text.empty()) {
      node->text = std::string(predefined_label(*predefined));
      if (*predefined == PredefinedItem::about) {
        node->text += " " + package_info.name;
      }
    }
    // Set for any predefined item, whichever one was chosen.
    node->about_name = package_info.name;
    node->about_version = package_info.version.to_string();
  }
  return node;
}

}  // namespace nib
