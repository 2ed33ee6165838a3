#pragma once

#include <optional>
#include <string_view>

#include "nib/acl/call_scopes.h"

namespace nib::opener {

// Tests an open_path call against the scopes it was admitted with, as the URL scope test does
// for addresses but with the path entries: refused when a deny entry matches, admitted when then
// an allow entry matches. An entry matches when its glob pattern matches the whole path and its
// program rule admits `program`. A URL entry never matches a path.
bool path_scope_admits(const acl::CallScopes& scopes, std::string_view path,
                       std::optional<std::string_view> program);

}  // namespace nib::opener
