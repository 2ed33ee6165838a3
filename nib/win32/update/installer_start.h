#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

namespace nib::win32 {

// The installer's command line for an update: silent (/S), for this user only (the installer
// asks for no elevation), waiting for the process whose handle `waited_for` it inherits to end
// before it replaces the program (/WAITHANDLE=, the handle's value in decimal), and starting the
// new program when done if `restart` (/RESTART).
std::wstring update_installer_command_line(const std::filesystem::path& installer,
                                           HANDLE waited_for, bool restart);

// Starts the held, verified installer with that command line for this process to end, handing
// it a handle to this process that can only be waited on: a process id could be reused by
// another process once this one has ended. That handle is the only one the installer inherits.
// Returns what failed, or an empty text.
std::string start_update_installer(const std::filesystem::path& installer, bool restart);

}  // namespace nib::win32
