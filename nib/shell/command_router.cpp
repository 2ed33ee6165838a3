/*
 * Keeps services by name and forwards each call to the one its key names, passing on only the
 * command part. The router decides no access itself; that has to happen before dispatch.
 */
#include "nib/shell/command_router.h"

#include <utility>

#include "nib/acl/access_messages.h"
#include "nib/acl/command_key.h"

namespace nib {

bool CommandRouter::add(std::unique_ptr<Service> service) {
  // The name is copied first because the service is moved in the next statement.
  std::string name(service->name());
  return services_.emplace(std::move(name), std::move(service)).second;
}

Service* CommandRouter::find(std::string_view name) const {
  auto it = services_.find(name);
  return it == services_.end() ? nullptr : it->second.get();
}

CommandResult CommandRouter::dispatch(std::string_view key, const nlohmann::json& args,
                                      const CallContext& context) const {
  const auto short_name = acl::plugin_short_name(key);
  if (!short_name) {
    return CommandResult::failure(acl::command_not_found_text(key));
  }
  Service* service = find(*short_name);
  if (service == nullptr) {
    return CommandResult::failure(acl::plugin_not_found_text(*short_name));
  }
  // The extra 1 skips the separator: for "plugin:abc|run" the offset is 7 + 3 + 1 = 11, which
  // leaves "run".
  const std::string_view command =
      key.substr(acl::kPluginKeyPrefix.size() + short_name->size() + 1);
  return service->handle(command, args, context);
}

}  // namespace nib
