/*
 * Classifies a request's Origin header by exact text comparison, so an origin that differs from
 * kPrivateOrigin in a single character counts as remote.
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

}  // namespace nib
