#pragma once

#include <string_view>

namespace nib {

// The application-private origin from which the embedded files are served. Pages loaded from it
// are the application's local pages; every other page is remote.
// WebView2 serves an application's own files from a plain http host under ".localhost" (a name
// that never reaches the network); WebKitGTK from a scheme of the application's own.
#ifdef _WIN32
inline constexpr std::string_view kPrivateScheme = "http";
inline constexpr std::string_view kPrivateOrigin = "http://nib.localhost";
#else
inline constexpr std::string_view kPrivateScheme = "nib";
inline constexpr std::string_view kPrivateOrigin = "nib://localhost";
#endif

}  // namespace nib
