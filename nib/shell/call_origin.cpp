/*
 * Turns the engine's Origin header into the origin a call is judged by, and withholds it where the
 * caller's surroundings rule it out.
 */
#include "nib/shell/call_origin.h"

#include "nib/shell/private_origin.h"

namespace nib {

std::optional<acl::Origin> call_origin(std::optional<std::string_view> origin_header) {
  if (!origin_header || origin_header->empty() || *origin_header == "null") {
    return std::nullopt;
  }
  if (*origin_header == kPrivateOrigin) {
    return acl::Origin{acl::OriginKind::local, *origin_header};
  }
  return acl::Origin{acl::OriginKind::remote, *origin_header};
}

std::optional<acl::Origin> admitted_origin(const ChannelRequest& request) {
  std::optional<acl::Origin> origin = call_origin(request.origin);
  if (!origin || request.from_worker) {
    return std::nullopt;
  }
  // Without a top_address this check is skipped and a local call passes; remote origins are not
  // held to it.
  if (origin->kind == acl::OriginKind::local && request.top_address &&
      !on_private_origin(*request.top_address)) {
    return std::nullopt;
  }
  return origin;
}

}  // namespace nib
