#pragma once

#include <string_view>

#include "nib/core/app_configuration.h"

namespace quillmere {

// quillmere's whole configuration; every value is a constant of the program.
nib::AppConfiguration make_configuration();

// The identifier alone (the data folder's name, and what names the running instance), without
// building the whole configuration.
std::string_view identifier();

}  // namespace quillmere
