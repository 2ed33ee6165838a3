/*
 * Registers, at construction, handlers that ignore their arguments and answer from the
 * configuration, the package identity, the bundle type or a constant.
 */
#include "nib/shell/groups/app/app_commands.h"

#include "nib/core/package_marker.h"
#include "nib/shell/framework_version.h"

namespace nib {

// Some handlers keep references to config and package_info, so both must outlive this group.
AppCommands::AppCommands(const AppConfiguration& config, const PackageIdentity& package_info)
    : CommandGroup("app") {
  add("name", [&package_info](const CommandArgs&, const CallContext&) {
    return nlohmann::json(package_info.name);
  });
  add("version", [&package_info](const CommandArgs&, const CallContext&) {
    return nlohmann::json(package_info.version.to_string());
  });
  add("identifier", [&config](const CommandArgs&, const CallContext&) {
    return nlohmann::json(config.identity.identifier);
  });
  add("bundle_type", [](const CommandArgs&, const CallContext&) {
    const auto kind = bundle_type();
    // Without a bundle type the page gets a successful null, not an error.
    return kind ? nlohmann::json(*kind) : nlohmann::json(nullptr);
  });
  add("nib_version",
      [](const CommandArgs&, const CallContext&) { return nlohmann::json(kFrameworkVersion); });
}

}  // namespace nib
