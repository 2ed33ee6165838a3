#include "nib/shell/builtin_groups.h"

#include <memory>
#include <string>

#include "nib/acl/command_key.h"
#include "nib/shell/app_commands.h"
#include "nib/shell/webview_commands.h"
#include "nib/shell/window_commands.h"

namespace nib {

void register_builtin_groups(CommandRouter& router, const Context& context,
                             const WindowRegistry& windows, const Displays& displays) {
  router.add(std::make_unique<WindowCommands>(windows, displays));
  router.add(std::make_unique<WebviewCommands>(windows));
  router.add(std::make_unique<AppCommands>(context.config, context.package_info));
  for (const char* name : {"path", "event", "resources", "image", "menu"}) {
    router.add(std::make_unique<CommandGroup>(name));
  }
  router.add(std::make_unique<CommandGroup>(
      std::string(acl::plugin_short_name(acl::kChannelFetchKey).value_or("__nib-channel"))));
}

}  // namespace nib
