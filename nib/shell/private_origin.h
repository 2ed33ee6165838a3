#pragma once

#include <string_view>

namespace nib {

// The application-private origin from which the embedded files are served. Pages loaded from it
// are the application's local pages; every other page is remote.
inline constexpr std::string_view kPrivateScheme = "nib";
inline constexpr std::string_view kPrivateOrigin = "nib://localhost";

}  // namespace nib
