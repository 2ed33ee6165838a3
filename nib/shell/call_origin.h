#pragma once

#include <optional>
#include <string_view>

#include "nib/acl/origin.h"
#include "nib/shell/channel_call.h"

namespace nib {

// The origin of a calling page from the Origin header that the engine set on the call's request.
// The private origin is local; any other serialised origin is remote, with the header text as
// its address. A missing, empty or opaque ("null") origin - sandboxed frames, no-cors and
// same-origin requests - yields nothing: such a call cannot be attributed and is refused.
std::optional<acl::Origin> call_origin(std::optional<std::string_view> origin_header);

// The origin a call is admitted with, from its Origin header and what the engine told of its
// caller: none for a worker's call (a worker of the private origin outlives the page that
// started it, and any page of that origin may start one), nor for a call of the private origin
// while the web view's top document is elsewhere (a remote page holding one of the
// application's documents in a frame would reach the host through it).
std::optional<acl::Origin> admitted_origin(const ChannelRequest& request);

}  // namespace nib
