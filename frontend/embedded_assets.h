#pragma once

#include "nib/assets/asset_table.h"

namespace quillmere {

// The start page and its files, compressed into the executable when it is built.
const nib::AssetTable& embedded_assets();

}  // namespace quillmere
