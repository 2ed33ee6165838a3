#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "nib/acl/const_map.h"
#include "nib/acl/origin.h"
#include "nib/acl/scope.h"

namespace nib::acl {

// The origin kind a grant serves. A remote context admits only pages whose address matches
// `url_pattern` (a whole-text glob, "*" any run, "?" one character).
struct ExecutionContext {
  OriginKind kind = OriginKind::local;
  std::string_view url_pattern{};
};

// One resolved grant (or refusal) of a command.
struct GrantEntry {
  std::optional<std::uint32_t> scope_number{};  // key into ResolvedAccess::command_scopes
  std::span<const std::string_view> window_patterns{};
  std::span<const std::string_view> webview_patterns{};
  ExecutionContext context{};
};

using GrantTable = ConstMap<std::string_view, std::span<const GrantEntry>>;
using CommandScopeTable = ConstMap<std::uint32_t, Scope>;
using GlobalScopeTable = ConstMap<std::string_view, Scope>;

// The compiled-in access record that every page call is decided against. Views onto constant
// data; nothing in it changes while the program runs.
struct ResolvedAccess {
  GrantTable grants{};                 // command key -> grant entries
  GrantTable refusals{};               // command key -> refusing entries
  CommandScopeTable command_scopes{};  // scope number -> scope
  GlobalScopeTable global_scopes{};    // namespace short name -> scope
  bool declares_own_commands = false;  // permissions exist for keys not starting "plugin:"
};

}  // namespace nib::acl
