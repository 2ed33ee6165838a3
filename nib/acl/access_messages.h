#pragma once

#include <string>
#include <string_view>

namespace nib::acl {

// Texts with which a page call fails; the page sees them as the call's error.

// The access test refused the call.
std::string not_allowed_by_acl_text(std::string_view key);
// The call passed the test but no handler takes the key.
std::string command_not_found_text(std::string_view key);
// The call passed the test but its namespace has no registered service.
std::string plugin_not_found_text(std::string_view short_name);

}  // namespace nib::acl
