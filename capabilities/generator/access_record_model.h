#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "capabilities/generator/declarations.h"

namespace quillmere::acl_gen {

struct GrantModel {
  std::optional<std::uint32_t> scope_number;
  std::vector<std::string> window_patterns;
  std::vector<std::string> webview_patterns;
  bool local = true;
  std::string url_pattern;  // remote only
  friend bool operator==(const GrantModel&, const GrantModel&) = default;
};

// The resolved access record as the generator emits it; maps ordered by key.
struct AccessRecordModel {
  std::map<std::string, std::vector<GrantModel>> grants;
  std::map<std::string, std::vector<GrantModel>> refusals;
  std::map<std::uint32_t, ScopeDecl> command_scopes;
  std::map<std::string, ScopeDecl> global_scopes;  // namespace short name -> scope
  bool declares_own_commands = false;
};

}  // namespace quillmere::acl_gen
