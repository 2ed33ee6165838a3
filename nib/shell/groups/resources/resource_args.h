#pragma once

#include <memory>
#include <string_view>

#include "nib/shell/command_group.h"
#include "nib/shell/groups/resources/resource_table.h"
#include "nib/shell/texts.h"

namespace nib {

// Resource ids stay exact in a page's numbers.
inline constexpr std::uint64_t kMaxResourceId = (std::uint64_t{1} << 53U) - 1;

// The calling web view's object under the id in argument `name`, as a `T`; fails when there is
// none ("resource id <rid> not found") or it is of another kind (naming `kind`).
template <typename T>
std::shared_ptr<T> resource_arg(const ResourceTable& table, const CommandArgs& args,
                                const CallContext& context, std::string_view name,
                                std::string_view kind) {
  const std::uint64_t rid = args.required_count(name, kMaxResourceId);
  std::shared_ptr<Resource> resource = table.find(context.webview_label, rid);
  if (!resource) {
    throw CommandFailure(texts::resource_not_found(rid));
  }
  auto typed = std::dynamic_pointer_cast<T>(resource);
  if (!typed) {
    throw CommandFailure(texts::resource_of_other_kind(rid, kind));
  }
  return typed;
}

}  // namespace nib
