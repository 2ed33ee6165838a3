#pragma once

#include <string_view>

#include "nib/assets/asset_response.h"

namespace nib {

// Asks the engine to open the connection to `origin` ("https://host[:port]") while it shows a
// page of the private origin: the page that leads to the hosted app (the start page) then hands
// over to a navigation whose connection is already up, instead of starting one only when the
// redirect asks for it. Only HTML pages get the header ("Link: <origin>; rel=preconnect"); other
// responses and an empty origin are left as they are.
void add_preconnect(AssetResponse& response, std::string_view origin);

}  // namespace nib
