#pragma once

#include <string_view>

#include "nib/shell/web_constants.h"

namespace nib {

// The application-private origin from which the embedded files are served. Pages loaded from it
// are the application's local pages; every other page is remote. Values: nib/web_constants.cmake.
inline constexpr std::string_view kPrivateScheme = web::kPrivateScheme;
inline constexpr std::string_view kPrivateOrigin = web::kPrivateOrigin;

}  // namespace nib
