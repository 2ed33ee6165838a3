/*
 * Fixes the entry kind to path and leaves the matching to the scope walk that URLs use too.
 */
#include "nib/opener/path_scope.h"

#include "nib/acl/scope_walk.h"

namespace nib::opener {

bool path_scope_admits(const acl::CallScopes& scopes, std::string_view path,
                       std::optional<std::string_view> program) {
  return acl::scopes_admit(scopes, acl::ScopeEntryKind::path, path, program);
}

}  // namespace nib::opener
