/*
 * Decides whether a command key may be called from a given window, webview and origin. The
 * constructor rejects tables that hold too many entries under one key. After that, resolve lets
 * exempt keys through and sends the others to the tables, where a matching refusal ends the search
 * before the grants are read. The matching grant entries are collected in a bit mask, which the
 * admitted decision carries together with the command and global scopes.
 */
#include "nib/acl/access_authority.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "nib/acl/command_key.h"
#include "nib/acl/glob.h"

namespace nib::acl {
namespace {

// Matching entries are recorded as bits of a 64-bit mask, so the count per key must be bounded
// before a lookup shifts by an entry index.
void check_entry_counts(const GrantTable& table, std::string_view table_name) {
  for (const auto& [key, entries] : table) {
    if (entries.size() > CallScopes::kMaxEntriesPerKey) {
      throw std::invalid_argument(std::string(table_name) + " key " + std::string(key) + " has " +
                                  std::to_string(entries.size()) + " entries, more than " +
                                  std::to_string(CallScopes::kMaxEntriesPerKey));
    }
  }
}

bool context_matches(const ExecutionContext& context, const Origin& origin) {
  if (context.kind != origin.kind) {
    return false;
  }
  // A local origin matches on kind alone; the URL pattern is read only for other kinds.
  return origin.kind == OriginKind::local || glob_match(context.url_pattern, origin.url);
}

bool any_pattern_matches(std::span<const std::string_view> patterns, std::string_view label) {
  for (const auto pattern : patterns) {
    if (glob_match(pattern, label, GlobClasses::on)) {
      return true;
    }
  }
  return false;
}

}  // namespace

AccessAuthority::AccessAuthority(Catalogue catalogue, ResolvedAccess record)
    : catalogue_(catalogue), record_(record) {
  check_entry_counts(record_.grants, "grant table");
  check_entry_counts(record_.refusals, "refusal table");
}

Decision AccessAuthority::resolve(std::string_view key, std::string_view window_label,
                                  std::string_view webview_label, const Origin& origin) const {
  if (!key.starts_with(kPluginKeyPrefix)) {
    // The application's own commands are tested only when it declares permissions for them.
    if (!record_.declares_own_commands) {
      return Decision::exempt();
    }
  } else if (key == kChannelFetchKey) {
    // This key returns before the table lookup, so an entry in the refusal table has no effect on
    // it.
    return Decision::exempt();
  }
  return test_against_tables(key, window_label, webview_label, origin);
}

Decision AccessAuthority::test_against_tables(std::string_view key, std::string_view window_label,
                                              std::string_view webview_label,
                                              const Origin& origin) const {
  // Refusals compare only the context, not the labels, so one matching entry refuses the key for
  // every window and webview there.
  if (const auto* refusing = record_.refusals.find(key)) {
    for (const auto& entry : *refusing) {
      if (context_matches(entry.context, origin)) {
        return Decision::refused();
      }
    }
  }
  const auto* entries = record_.grants.find(key);
  if (entries == nullptr) {
    return Decision::refused();
  }
  // Bit i stands for entry i: when entries 0 and 2 match, the mask is 1 + 4 = 5. The loop does not
  // stop at the first match, since the mask must name them all.
  std::uint64_t admitted = 0;
  for (std::size_t i = 0; i < entries->size(); ++i) {
    const GrantEntry& entry = (*entries)[i];
    if (context_matches(entry.context, origin) &&
        (any_pattern_matches(entry.webview_patterns, webview_label) ||
         any_pattern_matches(entry.window_patterns, window_label))) {
      admitted |= std::uint64_t{1} << i;
    }
  }
  if (admitted == 0) {
    return Decision::refused();
  }
  // Stays null when the key yields no plugin short name.
  const Scope* global = nullptr;
  if (const auto short_name = plugin_short_name(key)) {
    global = record_.global_scopes.find(*short_name);
  }
  return Decision::admitted(CallScopes(record_.command_scopes, *entries, admitted, global));
}

}  // namespace nib::acl
