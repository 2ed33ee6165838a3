#pragma once

#include <windows.h>

#include <filesystem>
#include <functional>
#include <string>

namespace nib::win32 {

// The installer's command line for an update: silent (/S), for this user only (the installer
// asks for no elevation), waiting for the process whose handle `waited_for` it inherits to end
// before it replaces the program (/WAITHANDLE=, the handle's value in decimal), and starting the
// new program when done if `restart` (/RESTART).
std::wstring update_installer_command_line(const std::filesystem::path& installer,
                                           HANDLE waited_for, bool restart);

// The command line of update-waiter.exe for the update of a program installed from a .msi:
// waiting for the process whose handle `waited_for` it inherits, then installing `msi` through
// Windows Installer, logging how that went in the update log of `log_folder` and, when
// `restart_program` is not empty, starting it.
std::wstring msi_update_command_line(const std::filesystem::path& waiter, HANDLE waited_for,
                                     const std::filesystem::path& msi,
                                     const std::filesystem::path& log_folder,
                                     const std::filesystem::path& restart_program);

// Starts `program` with the command line `command_line` gives for a handle to this process that
// can only be waited on (a process id could be reused by another process once this one has
// ended). That handle is the only one the started process inherits. Returns what failed, or an
// empty text.
std::string start_waiting_for_this_process(
    const std::filesystem::path& program,
    const std::function<std::wstring(HANDLE waited_for)>& command_line);

// Starts the held, verified installer with update_installer_command_line for this process to
// end. Returns what failed, or an empty text.
std::string start_update_installer(const std::filesystem::path& installer, bool restart);

// Starts `waiter` (a copy of update-waiter.exe) with msi_update_command_line for this process to
// end. Returns what failed, or an empty text.
std::string start_msi_update(const std::filesystem::path& waiter, const std::filesystem::path& msi,
                             const std::filesystem::path& log_folder,
                             const std::filesystem::path& restart_program);

}  // namespace nib::win32
