#pragma once

#include "nib/shell/command_group.h"
#include "nib/shell/groups/event/event_bus.h"

namespace nib {

// The `event` group: listen, unlisten, emit and emit_to (see nib/COMMANDS.md).
class EventCommands final : public CommandGroup {
 public:
  explicit EventCommands(EventBus& bus);
};

}  // namespace nib
