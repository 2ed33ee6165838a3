#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "nib/acl/call_scopes.h"
#include "nib/acl/scope.h"

namespace nib::opener {

// The outcome of testing an address that open_url is asked to open.
struct UrlScopeResult {
  bool allowed = false;
  std::string error;  // the page's error text when refused, empty when allowed

  explicit operator bool() const { return allowed; }
};

// True when `entry` is a URL entry whose pattern matches the whole address and whose program
// rule admits `program` (the call's "with"). A path entry never matches an address.
bool url_entry_matches(const acl::ScopeEntry& entry, std::string_view url,
                       std::optional<std::string_view> program);

// Tests an open_url call against the scopes it was admitted with: refused when any deny entry
// of any scope matches, allowed when then any allow entry matches, refused otherwise. The
// address is compared as the page sent it, without parsing or case folding.
UrlScopeResult check_url_scope(const acl::CallScopes& scopes, std::string_view url,
                               std::optional<std::string_view> program);

}  // namespace nib::opener
