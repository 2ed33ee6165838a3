#pragma once

#include <string_view>

namespace nib {

// Exit status of a process that stopped on a fatal error.
inline constexpr int kFatalExitStatus = 101;

// Writes `message` and a line break to standard error and ends the process with status 101.
[[noreturn]] void fatal_error(std::string_view message);

}  // namespace nib
