/*
 * Closes a host object under the calling web view's label, so another view's rid fails like an
 * unknown one; the handler refers to the table, which must outlive it.
 */
#include "nib/shell/groups/resources/resources_commands.h"

#include "nib/shell/groups/resources/resource_args.h"
#include "nib/shell/texts.h"

namespace nib {

ResourcesCommands::ResourcesCommands(ResourceTable& table) : CommandGroup("resources") {
  add("close", [&table](const CommandArgs& args, const CallContext& context) {
    const std::uint64_t rid = args.required_count("rid", kMaxResourceId);
    if (!table.close(context.webview_label, rid)) {
      throw CommandFailure(texts::resource_not_found(rid));
    }
    return nlohmann::json(nullptr);
  });
}

}  // namespace nib
