#pragma once

#include "nib/shell/command_group.h"
#include "nib/shell/groups/resources/resource_table.h"

namespace nib {

// The `resources` group: close {rid} drops one of the calling web view's host objects.
class ResourcesCommands final : public CommandGroup {
 public:
  explicit ResourcesCommands(ResourceTable& table);
};

}  // namespace nib
