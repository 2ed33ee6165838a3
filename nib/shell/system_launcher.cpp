/*
 * Puts an address through handler_address() before the backend's launch_default_handler() sees it.
 */
#include "nib/shell/system_launcher.h"

#include "nib/shell/handler_address.h"
#include "nib/shell/texts.h"

namespace nib {

std::optional<std::string> SystemLauncher::open_with_default_handler(std::string_view url) {
  const std::optional<std::string> address = handler_address(url);
  if (!address) {
    // The unencoded size suffices: it only picks the empty or the too-long text.
    return texts::handler_address_refused(url.size(), kMaxHandlerAddressBytes);
  }
  return launch_default_handler(*address);
}

}  // namespace nib
