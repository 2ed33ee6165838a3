#include "nib/opener/url_scope.h"

#include <span>

#include "nib/acl/glob.h"
#include "nib/opener/opener_messages.h"

namespace nib::opener {
namespace {

bool any_entry_matches(std::span<const acl::ScopeEntry> entries, std::string_view url,
                       std::optional<std::string_view> program) {
  for (const auto& entry : entries) {
    if (url_entry_matches(entry, url, program)) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool url_entry_matches(const acl::ScopeEntry& entry, std::string_view url,
                       std::optional<std::string_view> program) {
  return entry.kind == acl::ScopeEntryKind::url &&
         acl::program_rule_admits(entry.program, program) && acl::glob_match(entry.target, url);
}

UrlScopeResult check_url_scope(const acl::CallScopes& scopes, std::string_view url,
                               std::optional<std::string_view> program) {
  bool denied = false;
  scopes.for_each_scope([&](const acl::Scope& scope) {
    denied = denied || any_entry_matches(scope.deny, url, program);
  });
  bool allowed = false;
  if (!denied) {
    scopes.for_each_scope([&](const acl::Scope& scope) {
      allowed = allowed || any_entry_matches(scope.allow, url, program);
    });
  }
  if (allowed) {
    return {.allowed = true, .error = {}};
  }
  return {.allowed = false, .error = url_not_allowed_text(url, program)};
}

}  // namespace nib::opener
