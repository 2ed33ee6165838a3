#pragma once

#include <string>

#include "nib/core/window_definition.h"

namespace nib {

// The full address a web view starts at: an application path becomes an address of the private
// origin ("index.html" -> "nib://localhost/index.html"); a full address is used as it is.
std::string start_address(const WebviewUrl& url);

}  // namespace nib
