#include "nib/opener/path_scope.h"

#include <span>

#include "nib/acl/glob.h"

namespace nib::opener {
namespace {

bool any_path_entry_matches(std::span<const acl::ScopeEntry> entries, std::string_view path,
                            std::optional<std::string_view> program) {
  for (const auto& entry : entries) {
    if (entry.kind == acl::ScopeEntryKind::path &&
        acl::program_rule_admits(entry.program, program) && acl::glob_match(entry.target, path)) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool path_scope_admits(const acl::CallScopes& scopes, std::string_view path,
                       std::optional<std::string_view> program) {
  bool denied = false;
  bool allowed = false;
  scopes.for_each_scope([&](const acl::Scope& scope) {
    denied = denied || any_path_entry_matches(scope.deny, path, program);
    allowed = allowed || any_path_entry_matches(scope.allow, path, program);
  });
  return allowed && !denied;
}

}  // namespace nib::opener
