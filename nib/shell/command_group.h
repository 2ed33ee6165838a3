#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "nib/shell/command_args.h"
#include "nib/shell/service.h"

namespace nib {

// A command could not run; what() is the page's error text.
class CommandFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A built-in group of commands: a table from command name to handler. A command outside the
// table fails with "Command <key> not found"; a handler reports failure by throwing
// CommandFailure or InvalidArguments.
class CommandGroup : public Service {
 public:
  using Handler = std::function<nlohmann::json(const CommandArgs&, const CallContext&)>;

  explicit CommandGroup(std::string name) : name_(std::move(name)) {}

  std::string_view name() const override { return name_; }
  CommandResult handle(std::string_view command, const nlohmann::json& args,
                       const CallContext& context) override;

 protected:
  void add(std::string command, Handler handler);

 private:
  std::string name_;
  std::map<std::string, Handler, std::less<>> handlers_;
};

}  // namespace nib
