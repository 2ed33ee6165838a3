#pragma once

#include <string>

#include "nib/update/feed_check.h"

namespace nib::update {

// What a program tells the framework of its own update checks (Builder::updates); a backend
// that reads update feeds takes them from its first window's WindowSetup.
struct UpdateSettings {
  UpdateIdentity identity;     // no keys or no feed address: no updates
  std::string publisher;       // with the product's name, names the key of the policy value
  std::string hosted_app_url;  // its pages' loading starts the checks
};

}  // namespace nib::update
