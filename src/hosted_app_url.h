#pragma once

#include <string_view>

namespace quillmere {

// The hosted application's address: scheme and host (and port), no path. Fixed when the program
// is configured (CMake option HOSTED_APP_URL, checked by cmake/HostedAppUrl.cmake: no quote,
// backslash or line break, so it can stand between the single quotes of the redirect script).
inline constexpr std::string_view kHostedAppUrl = QM_HOSTED_APP_URL;

}  // namespace quillmere
