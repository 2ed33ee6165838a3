#pragma once

#include <string_view>

#include "nib/shell/web_constants.h"

namespace nib {

// The application-private origin from which the embedded files are served. Pages loaded from it
// are the application's local pages; every other page is remote. Values: nib/web_constants.cmake.
inline constexpr std::string_view kPrivateScheme = web::kPrivateScheme;
inline constexpr std::string_view kPrivateOrigin = web::kPrivateOrigin;

// The program's own origins: the private origin and the command channel's (its address's
// scheme and host). Tests name other values; everything else uses the build's.
struct OwnOrigins {
  std::string_view private_origin = web::kPrivateOrigin;
  std::string_view channel_address = web::kChannelAddress;
};

// Which of the program's own hosts an address names, read from the parsed address (scheme and
// host, in any letter case, the host percent-decoded and without a trailing dot), never from its
// text's prefix. An own host served over http is named by its https form too.
enum class OwnHost { none, private_origin, channel };

struct AddressOwner {
  OwnHost host = OwnHost::none;
  // The address has the own host's scheme, no user information, no port (not even the default
  // one) and no dot after its host: the only form in which the program serves its own hosts. In any
  // other form the engine's request filters may miss it and send it to the network, so it is
  // refused.
  bool plain = false;
  friend bool operator==(const AddressOwner&, const AddressOwner&) = default;
};

// Whose host `address` names; an address that does not parse names none.
AddressOwner address_owner(std::string_view address, const OwnOrigins& own = {});

// Whether `address` is a document of the private origin in the program's own form.
bool on_private_origin(std::string_view address, const OwnOrigins& own = {});

// Whether a frame may load `address` while the window's top document is at `top_address`: a
// document of the program's own hosts, in whatever form, only under a top document of the
// private origin. A remote page framing one of the application's documents, whose calls the
// host admits, would otherwise hold it inside a page it controls.
bool frame_may_load(std::string_view address, std::string_view top_address,
                    const OwnOrigins& own = {});

// Whether the top document may go to `address` from `top_address`. The private origin is
// reached only by the program's own navigations (`programs_own`: the start page) or from a page
// already on it; the channel never; neither in any but the plain form. A remote page that sent
// the window to the private origin would run there with the local pages' grants.
bool top_navigation_allowed(std::string_view address, std::string_view top_address,
                            bool programs_own, const OwnOrigins& own = {});

}  // namespace nib
