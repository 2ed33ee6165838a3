#pragma once

#include <optional>
#include <string_view>

#include "nib/acl/origin.h"

namespace nib {

// The origin of a calling page from the Origin header that the engine set on the call's request.
// The private origin is local; any other serialised origin is remote, with the header text as
// its address. A missing, empty or opaque ("null") origin - sandboxed frames, no-cors and
// same-origin requests - yields nothing: such a call cannot be attributed and is refused.
std::optional<acl::Origin> call_origin(std::optional<std::string_view> origin_header);

}  // namespace nib
