/*
 * Fills the package identity from the product constants, with kName serving as both display name
 * and package name.
 */
#include "config/package_identity.h"

#include "config/product.h"

namespace quillmere {

nib::PackageIdentity make_package_identity() {
  return nib::PackageIdentity{
      .name = product::kName,
      .version = nib::SemanticVersion::parse(product::kVersion),
      .authors = "you",
      .description = "A quill app",
      .package_name = product::kName,
  };
}

}  // namespace quillmere
