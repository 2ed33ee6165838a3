/*
 * Applies the shared scope walk to addresses by fixing the entry kind to URL, and pairs a refusal
 * with its text.
 */
#include "nib/opener/url_scope.h"

#include "nib/acl/scope_walk.h"
#include "nib/opener/opener_messages.h"

namespace nib::opener {

bool url_entry_matches(const acl::ScopeEntry& entry, std::string_view url,
                       std::optional<std::string_view> program) {
  return acl::scope_entry_matches(entry, acl::ScopeEntryKind::url, url, program);
}

UrlScopeResult check_url_scope(const acl::CallScopes& scopes, std::string_view url,
                               std::optional<std::string_view> program) {
  if (acl::scopes_admit(scopes, acl::ScopeEntryKind::url, url, program)) {
    return {.allowed = true, .error = {}};
  }
  // The text is built for refusals alone; an admitted call carries an empty one.
  return {.allowed = false, .error = url_not_allowed_text(url, program)};
}

}  // namespace nib::opener
