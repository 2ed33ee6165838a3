#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace nib {

// Exit status of a process that stopped on a fatal error.
inline constexpr int kFatalExitStatus = 101;

// Writes `message` and a line break to standard error, then to the fatal-error log when one is
// set (log_fatal_errors_in), then shows it to the user when a notice is set (a window was shown:
// show_fatal_errors_with), and ends the process with status 101.
[[noreturn]] void fatal_error(std::string_view message);

// Writes `message` to standard error and the log as fatal_error does, but the process goes on:
// for a failure after start-up that leaves the user a working program.
void log_error(std::string_view message);

// From now on fatal errors are also appended, with their time, to the log in `folder` (nothing
// when unset: the system names no folder for it).
void log_fatal_errors_in(std::optional<std::filesystem::path> folder);

// From now on fatal errors are also shown by `notice` (a dialog, once the user has seen a
// window) before the process ends.
void show_fatal_errors_with(std::function<void(std::string_view message)> notice);

// The folder the backend keeps its logs in for the application `identifier`, or nothing when the
// system names none. Defined by the platform backend.
std::optional<std::filesystem::path> platform_log_folder(std::string_view identifier);

}  // namespace nib
