#pragma once

#include "nib/core/app_configuration.h"
#include "nib/core/package_identity.h"
#include "nib/shell/command_group.h"

namespace nib {

// The `app` group: the application's name, version, identifier, package kind and the
// framework's version.
class AppCommands final : public CommandGroup {
 public:
  AppCommands(const AppConfiguration& config, const PackageIdentity& package_info);
};

}  // namespace nib
