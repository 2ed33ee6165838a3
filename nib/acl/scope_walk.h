#pragma once

#include <optional>
#include <string_view>

#include "nib/acl/call_scopes.h"
#include "nib/acl/scope.h"

namespace nib::acl {

// True when `entry` is of `kind`, its program rule admits `program` (the call's "with") and its
// glob pattern matches the whole of `target`.
bool scope_entry_matches(const ScopeEntry& entry, ScopeEntryKind kind, std::string_view target,
                         std::optional<std::string_view> program);

// The one walk over a call's scopes that every scoped command uses: refused when a deny entry
// of any scope matches `target`, admitted when then an allow entry of any scope matches,
// refused otherwise. `target` is compared as the page sent it, without parsing or case folding.
bool scopes_admit(const CallScopes& scopes, ScopeEntryKind kind, std::string_view target,
                  std::optional<std::string_view> program);

}  // namespace nib::acl
