/*
 * Decides whether a call's scopes let it reach a target, testing the deny lists of all scopes
 * before any allow list, so the order of scopes never changes the result.
 */
#include "nib/acl/scope_walk.h"

#include <algorithm>
#include <span>

#include "nib/acl/glob.h"

namespace nib::acl {

bool scope_entry_matches(const ScopeEntry& entry, ScopeEntryKind kind, std::string_view target,
                         std::optional<std::string_view> program) {
  // Bracket classes stay off, so "[" in a pattern is an ordinary character.
  return entry.kind == kind && program_rule_admits(entry.program, program) &&
         glob_match(entry.target, target);
}

bool scopes_admit(const CallScopes& scopes, ScopeEntryKind kind, std::string_view target,
                  std::optional<std::string_view> program) {
  const auto any_matches = [&](std::span<const ScopeEntry> entries) {
    return std::any_of(entries.begin(), entries.end(), [&](const ScopeEntry& entry) {
      return scope_entry_matches(entry, kind, target, program);
    });
  };
  bool denied = false;
  // for_each_scope cannot stop early; the flag spares further matching after the first hit.
  scopes.for_each_scope([&](const Scope& scope) { denied = denied || any_matches(scope.deny); });
  if (denied) {
    return false;
  }
  bool allowed = false;
  scopes.for_each_scope([&](const Scope& scope) { allowed = allowed || any_matches(scope.allow); });
  return allowed;
}

}  // namespace nib::acl
