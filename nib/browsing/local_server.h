#pragma once

#include <string_view>

namespace nib {

// Whether `address` names a server on this computer or the local network: a loopback host
// ("localhost", a name under ".localhost", 127.0.0.0/8, ::1), a private or link-local IPv4 range
// (10/8, 172.16/12, 192.168/16, 169.254/16), a unique-local or link-local IPv6 address
// (fc00::/7, fe80::/10) or a name under ".local". False for anything that does not parse.
bool on_local_server(std::string_view address);

}  // namespace nib
