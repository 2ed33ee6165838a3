#pragma once

#include <string>
#include <string_view>

namespace nib::win32 {

// The app's start at login: a value named by its identifier in the user's Run key
// (HKCU\Software\Microsoft\Windows\CurrentVersion\Run), holding the command that starts it.
bool run_at_login_set(std::string_view identifier);
// Writes `command` (UTF-8) as the value, or removes it. Answers whether it succeeded.
bool set_run_at_login(std::string_view identifier, bool on, std::string_view command);

}  // namespace nib::win32
