#pragma once

#include <span>
#include <string>
#include <string_view>

#include "nib/assets/policy_hash.h"

namespace nib {

// The policy with the recorded hashes added: script-source hashes to its "script-src"
// directive, style-source hashes to "style-src". A directive the policy lacks is added, starting
// from the sources of "default-src" (if any) so that adding hashes never narrows what the
// policy already allowed. Directive names are matched without regard to case.
std::string add_policy_hashes(std::string_view policy, std::span<const PolicyHash> hashes);

}  // namespace nib
