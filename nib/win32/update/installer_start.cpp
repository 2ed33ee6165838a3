#include "nib/win32/update/installer_start.h"

#include "nib/win32/system/system_error.h"
#include "nib/win32/system/utf16.h"

namespace nib::win32 {

std::wstring update_installer_command_line(const std::filesystem::path& installer, DWORD waited_for,
                                           bool restart) {
  std::wstring line =
      L"\"" + installer.wstring() + L"\" /S /WAITPID=" + std::to_wstring(waited_for);
  if (restart) {
    line += L" /RESTART";
  }
  return line;
}

std::string start_update_installer(const std::filesystem::path& installer, bool restart) {
  std::wstring line = update_installer_command_line(installer, GetCurrentProcessId(), restart);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // No handle of this process is inherited: the installer must not keep the program's files,
  // pipes or instance lock open once this process has ended.
  if (CreateProcessW(installer.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                     &startup, &process) == FALSE) {
    return "update: cannot start " + to_utf8(installer.wstring()) + ": " +
           system_error_text(GetLastError());
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return {};
}

}  // namespace nib::win32
