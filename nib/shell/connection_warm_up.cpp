/*
 * Yields an address only when both guards pass; otherwise the text is empty.
 */
#include "nib/shell/connection_warm_up.h"

#include "nib/shell/new_window_policy.h"
#include "nib/shell/private_origin.h"

namespace nib {

std::string warm_up_address(std::string_view start_address, std::string_view app_origin) {
  if (!on_private_origin(start_address)) {
    return {};
  }
  const auto origin = web_origin(app_origin);
  // The unset test must come first, since the second dereferences origin.
  if (!origin || address_owner(*origin).host != OwnHost::none) {
    return {};
  }
  return *origin + "/";
}

}  // namespace nib
