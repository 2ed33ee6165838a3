#pragma once

#include <string>
#include <string_view>

#include "nib/core/semantic_version.h"

namespace nib {

// What identifies the application to the system and to pages. The constant texts refer to
// read-only data of the executable; name and version are built with the application context.
struct PackageIdentity {
  std::string name;
  SemanticVersion version;
  std::string_view authors;
  std::string_view description;
  std::string_view package_name;
};

}  // namespace nib
