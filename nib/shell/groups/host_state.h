#pragma once

#include "nib/shell/groups/event/event_bus.h"
#include "nib/shell/groups/menu/menu_bars.h"
#include "nib/shell/groups/resources/resource_table.h"
#include "nib/shell/window_registry.h"

namespace nib {

// What the built-in groups keep between calls: the pages' event listeners, the web views'
// host objects and the menu bars. The application owns it and drops a web view's share when the web
// view goes.
struct HostState {
  explicit HostState(const WindowRegistry& windows) : events(windows), menus(windows) {}

  EventBus events;
  ResourceTable resources;
  MenuBars menus;
};

}  // namespace nib
