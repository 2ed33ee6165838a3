/*
 * Cuts the namespace short name out of a command key as a view into the caller's text.
 */
#include "nib/acl/command_key.h"

namespace nib::acl {

std::optional<std::string_view> plugin_short_name(std::string_view key) {
  if (!key.starts_with(kPluginKeyPrefix)) {
    return std::nullopt;
  }
  key.remove_prefix(kPluginKeyPrefix.size());
  const auto separator = key.find(kCommandSeparator);
  if (separator == std::string_view::npos) {
    return std::nullopt;
  }
  // "plugin:|x" yields an empty name here, not nullopt.
  return key.substr(0, separator);
}

}  // namespace nib::acl
