#pragma once

#include "nib/core/app_configuration.h"

namespace quillmere {

// quillmere's whole configuration; every value is a constant of the program.
nib::AppConfiguration make_configuration();

}  // namespace quillmere
