#pragma once

#include <optional>
#include <string_view>

namespace nib::acl {

// Keys of namespaced commands: "plugin:" + namespace short name + "|" + command name.
inline constexpr std::string_view kPluginKeyPrefix = "plugin:";
inline constexpr char kCommandSeparator = '|';

// The framework's own call that fetches data queued on a channel. It is no command of any
// namespace and passes the access test untouched.
inline constexpr std::string_view kChannelFetchKey = "plugin:__nib-channel|fetch";

// The namespace short name of a "plugin:" key ("window" for "plugin:window|title"); nothing
// for a key of the application's own commands or one without a separator.
std::optional<std::string_view> plugin_short_name(std::string_view key);

}  // namespace nib::acl
