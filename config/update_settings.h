#pragma once

#include <string_view>

#include "nib/update/update_settings.h"

namespace quillmere {

// The program's own side of the update checks, all of it compiled in from the brand: its
// identifier, channel, version, feed address, allowed download origins and trusted keys. No
// keys: the brand asks for no updates, and the program looks for none.
nib::update::UpdateIdentity update_identity();

// What the framework is told of the program's updates (nib::Builder::updates): that identity,
// the brand's publisher and the hosted app's address, on whose pages the checks start.
nib::update::UpdateSettings update_settings(std::string_view hosted_app_url);

}  // namespace quillmere
