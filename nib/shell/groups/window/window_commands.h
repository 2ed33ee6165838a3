#pragma once

#include "nib/shell/command_group.h"
#include "nib/shell/displays.h"
#include "nib/shell/window_registry.h"

namespace nib {

// The `window` group: the queries of a window's state and geometry, the monitors and the
// pointer, and internal_toggle_maximize. Each command that concerns one window takes an optional
// "label" argument and otherwise acts on the calling window. Commands that move, resize,
// retitle, close or create windows are not part of this group yet and answer "not found".
class WindowCommands final : public CommandGroup {
 public:
  WindowCommands(const WindowRegistry& windows, const Displays& displays);

 private:
  PlatformWindow& target(const CommandArgs& args, const CallContext& context) const;

  const WindowRegistry& windows_;
  const Displays& displays_;
};

}  // namespace nib
