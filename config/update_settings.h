#pragma once

#include "nib/update/feed_check.h"

namespace quillmere {

// The program's own side of the update checks, all of it compiled in from the brand: its
// identifier, channel, version, feed address, allowed download origins and trusted keys. No
// keys: the brand asks for no updates, and the program looks for none.
nib::update::UpdateIdentity update_identity();

}  // namespace quillmere
