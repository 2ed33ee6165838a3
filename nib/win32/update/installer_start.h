#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

namespace nib::win32 {

// The installer's command line for an update: silent (/S), for this user only (the installer
// asks for no elevation), waiting for the process `waited_for` to end before it replaces the
// program (/WAITPID=), and starting the new program when done if `restart` (/RESTART).
std::wstring update_installer_command_line(const std::filesystem::path& installer, DWORD waited_for,
                                           bool restart);

// Starts the held, verified installer with that command line for this process to end. Returns
// what failed, or an empty text.
std::string start_update_installer(const std::filesystem::path& installer, bool restart);

}  // namespace nib::win32
