#pragma once

#include <string>

#include "nib/shell/command_group.h"
#include "nib/shell/groups/path/base_directories.h"

namespace nib {

// The `path` group: named base directories and lexical path operations (see nib/COMMANDS.md).
// Only `resolve` reads anything of the system: the current folder it starts from.
class PathCommands final : public CommandGroup {
 public:
  PathCommands(path::DirectorySources sources, std::function<std::string()> current_folder);

 private:
  path::DirectorySources sources_;
  std::function<std::string()> current_folder_;
};

}  // namespace nib
