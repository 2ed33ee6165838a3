#pragma once

#include "nib/shell/command_router.h"
#include "nib/shell/context.h"
#include "nib/shell/displays.h"
#include "nib/shell/groups/host_state.h"
#include "nib/shell/window_registry.h"

namespace nib {

// Registers the framework's built-in command groups: path, event, window, webview, app,
// resources, image, menu and the channel-data group. There is no tray group. Every granted
// command of them answers (nib/COMMANDS.md); the channel-data group has no commands.
void register_builtin_groups(CommandRouter& router, const Context& context,
                             const WindowRegistry& windows, const Displays& displays,
                             HostState& state);

}  // namespace nib
