#pragma once

#include <string_view>

namespace nib {

// The version of this framework, answered by the `app` group's nib_version command.
inline constexpr std::string_view kFrameworkVersion = "0.1.0";

}  // namespace nib
