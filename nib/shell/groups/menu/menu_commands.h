/*
 * Declares a command group whose constructor registers the handlers, while the private helpers
 * resolve argument ids to shared nodes, register new nodes and insert items. The handlers reach
 * nodes through the resource table on a call, so the group itself stores no menu.
 */
#pragma once

#include <memory>

#include "nib/core/package_identity.h"
#include "nib/shell/command_group.h"
#include "nib/shell/groups/menu/menu_bars.h"
#include "nib/shell/groups/resources/resource_table.h"

namespace nib {

// The `menu` group: menus, submenus and items as host objects, menu bars and popup menus (see
// nib/COMMANDS.md).
class MenuCommands final : public CommandGroup {
 public:
  MenuCommands(ResourceTable& table, MenuBars& bars, const WindowRegistry& windows,
               const PackageIdentity& package_info);

 private:
  std::shared_ptr<MenuNode> node(const CommandArgs& args, const CallContext& context,
                                 std::string_view name = "rid") const;
  std::shared_ptr<MenuNode> container(const CommandArgs& args, const CallContext& context) const;
  std::shared_ptr<MenuNode> keep(const CallContext& context, std::shared_ptr<MenuNode> node);
  std::shared_ptr<MenuNode> create(const CommandArgs& args, const CallContext& context);
  std::shared_ptr<MenuNode> create_default(const CallContext& context);
  void add_items(const CommandArgs& args, const CallContext& context, std::size_t position);

  // The four members are references, so what they refer to must outlive this object and the
  // handlers that capture it.
  ResourceTable& table_;
  MenuBars& bars_;
  const WindowRegistry& windows_;
  const PackageIdentity& package_info_;
};

}  // namespace nib
