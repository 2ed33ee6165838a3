/*
 * Looks a command up in the group's table, runs its handler and turns the two expected exception
 * types into failure results. Other exceptions pass through to the caller.
 */
#include "nib/shell/command_group.h"

#include <utility>

#include "nib/acl/access_messages.h"
#include "nib/acl/command_key.h"

namespace nib {

// A command name added twice keeps its first handler, because emplace does not overwrite.
void CommandGroup::add(std::string command, Handler handler) {
  handlers_.emplace(std::move(command), std::move(handler));
}

CommandResult CommandGroup::handle(std::string_view command, const nlohmann::json& args,
                                   const CallContext& context) {
  // The full key is rebuilt for error texts; it must outlive the CommandArgs, which only views it.
  std::string key(acl::kPluginKeyPrefix);
  key.append(name_).push_back(acl::kCommandSeparator);
  key.append(command);

  auto it = handlers_.find(command);
  if (it == handlers_.end()) {
    return CommandResult::failure(acl::command_not_found_text(key));
  }
  try {
    return CommandResult::success(it->second(CommandArgs(key, args), context));
  } catch (const InvalidArguments& error) {
    return CommandResult::failure(error.what());
  } catch (const CommandFailure& error) {
    return CommandResult::failure(error.what());
  }
}

}  // namespace nib
