#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "nib/shell/service.h"

namespace nib {

// Hands each call to the service (or built-in command group) of its namespace, by the short name
// in its key "plugin:<name>|<command>".
class CommandRouter {
 public:
  // Returns false, and keeps nothing, when a service of that name is registered already.
  bool add(std::unique_ptr<Service> service);

  Service* find(std::string_view name) const;

  // Runs one call that may run (admitted or exempt). A key of the application's own commands
  // (not "plugin:") or one without "|" finds nothing: "Command <key> not found". An unknown
  // namespace: "plugin <name> not found".
  CommandResult dispatch(std::string_view key, const nlohmann::json& args,
                         const CallContext& context) const;

  template <typename Visitor>
  void for_each_service(Visitor&& visit) const {
    for (const auto& [name, service] : services_) {
      visit(*service);
    }
  }

 private:
  std::map<std::string, std::unique_ptr<Service>, std::less<>> services_;
};

}  // namespace nib
