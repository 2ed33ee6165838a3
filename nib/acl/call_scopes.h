#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

#include "nib/acl/const_map.h"
#include "nib/acl/resolved_access.h"
#include "nib/acl/scope.h"

namespace nib::acl {

// What an admitted call runs with: the grant entries that admitted it, the command scopes those
// entries name, and the global scope of the command's namespace. A view onto the constant data
// of the access record (never onto the authority itself); building one never allocates.
class CallScopes {
 public:
  // Entries of one key beyond this count cannot be told apart; AccessAuthority refuses such a
  // record when it is created.
  static constexpr std::size_t kMaxEntriesPerKey = 64;

  CallScopes() = default;
  // `admitted` has bit i set when entries[i] admitted the call.
  CallScopes(CommandScopeTable command_scopes, std::span<const GrantEntry> entries,
             std::uint64_t admitted, const Scope* global)
      : command_scopes_(command_scopes), entries_(entries), admitted_(admitted), global_(global) {}
  // Only a global scope, for a service tested on its own.
  explicit CallScopes(const Scope& global) : global_(&global) {}

  std::size_t admitted_entry_count() const {
    return static_cast<std::size_t>(std::popcount(admitted_));
  }

  template <typename Visitor>
  void for_each_admitted_entry(Visitor&& visit) const {
    for (std::size_t i = 0; i < entries_.size() && i < kMaxEntriesPerKey; ++i) {
      if ((admitted_ >> i) & 1U) {
        visit(entries_[i]);
      }
    }
  }

  // Visits each command scope of the admitted entries (entry order), then the global scope.
  template <typename Visitor>
  void for_each_scope(Visitor&& visit) const {
    for_each_admitted_entry([&](const GrantEntry& entry) {
      if (entry.scope_number) {
        if (const Scope* scope = command_scopes_.find(*entry.scope_number)) {
          visit(*scope);
        }
      }
    });
    if (global_ != nullptr) {
      visit(*global_);
    }
  }

  const Scope* global_scope() const { return global_; }

 private:
  CommandScopeTable command_scopes_;
  std::span<const GrantEntry> entries_;
  std::uint64_t admitted_ = 0;
  const Scope* global_ = nullptr;
};

}  // namespace nib::acl
