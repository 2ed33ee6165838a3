#pragma once

#include <string>
#include <string_view>

namespace nib {

// The address whose connection a window opens while it loads its first page, so that the
// navigation to the hosted app that follows finds the connection (name look-up, TCP, TLS) up.
// A window whose first page is a page of the private origin (the start page, which hands over
// to the hosted app) warms the hosted app's origin, as "scheme://host[:port]/"; any other window,
// or an origin that is not an http(s) origin of another host, warms nothing (an empty text).
//
// The connection is all that is asked for: the backend never loads the address as a page.
std::string warm_up_address(std::string_view start_address, std::string_view app_origin);

}  // namespace nib
