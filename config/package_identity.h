#pragma once

#include "nib/core/package_identity.h"

namespace quillmere {

// quillmere's package identity; the version is parsed from its constant text.
nib::PackageIdentity make_package_identity();

}  // namespace quillmere
