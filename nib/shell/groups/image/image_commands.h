#pragma once

#include <memory>

#include "nib/shell/command_group.h"
#include "nib/shell/groups/image/image_resource.h"
#include "nib/shell/groups/resources/resource_table.h"

namespace nib {

// The `image` group: images from RGBA bytes, from encoded bytes and from a file, and their
// pixels and size (see nib/COMMANDS.md).
class ImageCommands final : public CommandGroup {
 public:
  explicit ImageCommands(ResourceTable& table);
};

// The calling web view's image under the id in argument `name`.
std::shared_ptr<ImageResource> image_arg(const ResourceTable& table, const CommandArgs& args,
                                         const CallContext& context, std::string_view name);

}  // namespace nib
