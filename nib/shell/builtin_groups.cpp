/*
 * Fills the command router with the built-in groups, handing each the parts of the program it
 * works on. The resources, image and menu groups are given the same state.resources, so they have
 * to be registered with one HostState.
 */
#include "nib/shell/builtin_groups.h"

#include <filesystem>
#include <memory>
#include <string>

#include "nib/acl/command_key.h"
#include "nib/shell/groups/app/app_commands.h"
#include "nib/shell/groups/event/event_commands.h"
#include "nib/shell/groups/image/image_commands.h"
#include "nib/shell/groups/menu/menu_commands.h"
#include "nib/shell/groups/path/path_commands.h"
#include "nib/shell/groups/resources/resources_commands.h"
#include "nib/shell/groups/webview/webview_commands.h"
#include "nib/shell/groups/window/window_commands.h"
#include "nib/text/utf8_path.h"

namespace nib {

void register_builtin_groups(CommandRouter& router, const Context& context,
                             const WindowRegistry& windows, const Displays& displays,
                             HostState& state) {
  router.add(std::make_unique<WindowCommands>(windows, displays));
  router.add(std::make_unique<WebviewCommands>(windows));
  router.add(std::make_unique<AppCommands>(context.config, context.package_info));
  // The working directory is passed as a function, so it is read when asked for and not fixed at
  // registration.
  router.add(std::make_unique<PathCommands>(
      path::process_directory_sources(context.config.identity.identifier),
      [] { return utf8_from_path(std::filesystem::current_path()); }));
  router.add(std::make_unique<EventCommands>(state.events));
  router.add(std::make_unique<ResourcesCommands>(state.resources));
  router.add(std::make_unique<ImageCommands>(state.resources));
  router.add(
      std::make_unique<MenuCommands>(state.resources, state.menus, windows, context.package_info));
  // A plain CommandGroup, named by the short name in the channel fetch key, or "__nib-channel"
  // when the key yields none.
  router.add(std::make_unique<CommandGroup>(
      std::string(acl::plugin_short_name(acl::kChannelFetchKey).value_or("__nib-channel"))));
}

}  // namespace nib
