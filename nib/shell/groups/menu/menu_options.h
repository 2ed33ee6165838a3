#pragma once

#include <memory>
#include <string>

#include "nib/core/package_identity.h"
#include "nib/shell/command_group.h"
#include "nib/shell/menu_node.h"

namespace nib {

// The accelerator that `text` describes; fails with "invalid accelerator ...".
Accelerator parsed_accelerator(const std::string& text);

// A node of the given kind made from the options object of menu|new (see nib/COMMANDS.md);
// `icon_of` finds the image an "icon" option names. The node has no rid yet and no items.
std::shared_ptr<MenuNode> node_from_options(
    MenuKind kind, const CommandArgs& options,
    const std::function<RgbaImage(const CommandArgs&)>& icon_of,
    const PackageIdentity& package_info);

}  // namespace nib
