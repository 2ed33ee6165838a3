#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nib::win32 {

// Builds a command line for CreateProcess that the Microsoft C runtime's argument parser (and
// CommandLineToArgvW) splits back into exactly `arguments`: each argument is quoted when it is
// empty or holds white space or a quote; a quote inside is escaped with a backslash, and the
// backslashes before a quote (or before the closing quote) are doubled. Pure text handling, no
// system call, so it is tested on every platform.
std::wstring quote_command_line_argument(std::wstring_view argument);
std::wstring command_line(const std::vector<std::wstring>& arguments);

}  // namespace nib::win32
