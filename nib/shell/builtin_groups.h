#pragma once

#include "nib/shell/command_router.h"
#include "nib/shell/context.h"
#include "nib/shell/displays.h"
#include "nib/shell/window_registry.h"

namespace nib {

// Registers the framework's built-in command groups: path, event, window, webview, app,
// resources, image, menu and the channel-data group. There is no tray group. window, webview
// and app answer their granted commands; the others have no commands yet, so an admitted call
// to them fails with "Command <key> not found".
void register_builtin_groups(CommandRouter& router, const Context& context,
                             const WindowRegistry& windows, const Displays& displays);

}  // namespace nib
