// update-waiter.exe: applies an update of a program installed from the .msi, once the program
// has ended.
//
//   update-waiter.exe WAIT_HANDLE MSI LOG_FOLDER [PROGRAM]
//
// WAIT_HANDLE is the decimal value of a handle of the program's process that this process
// inherited (never a process id, which another process may take once the program has ended).
// It waits for that process to end, installs MSI silently for this user through Windows
// Installer (msiexec.exe from the system folder, /i MSI /qn; the .msi replaces the installed
// version), waits for it, says how that went in the update log of LOG_FOLDER, and then starts
// PROGRAM when given: the restart the user asked for, of the new version (or of the old one,
// when the install failed). It runs from a copy outside
// the install folder, so Windows Installer never finds it in use. Exit status: msiexec's, or 2
// when the arguments or the handle are not usable (then nothing is installed).
#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <string>

#include "nib/win32/system/utf16.h"
#include "nib/win32/update/update_log.h"

namespace {

constexpr int kUnusable = 2;
// What msiexec answers when the install worked but a restart of Windows completes it.
constexpr DWORD kSuccessRebootRequired = 3010;

// A handle's value as the program wrote it, or nullptr.
HANDLE handle_from(const wchar_t* text) {
  wchar_t* end = nullptr;
  const unsigned long long value = std::wcstoull(text, &end, 10);
  if (end == text || *end != L'\0' || value == 0) {
    return nullptr;
  }
  return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(value));
}

// Starts `program` with the command line `line` (the program quoted first) and, when `wait`,
// waits for it to end. Its exit status (0 when not waited for), or ~0 when it did not start.
DWORD run(const std::wstring& program, std::wstring line, bool wait) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                     &startup, &process) == FALSE) {
    return ~DWORD{0};
  }
  DWORD status = 0;
  if (wait) {
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &status);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return status;
}

std::wstring system_program(const wchar_t* name) {
  wchar_t folder[MAX_PATH] = L"";
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) {
    return {};
  }
  return std::wstring(folder) + L"\\" + name;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4 && argc != 5) {
    return kUnusable;
  }
  HANDLE program_process = handle_from(argv[1]);
  if (program_process == nullptr ||
      WaitForSingleObject(program_process, INFINITE) != WAIT_OBJECT_0) {
    return kUnusable;  // not a handle it can wait on: the program may still run
  }
  CloseHandle(program_process);
  const std::wstring msiexec = system_program(L"msiexec.exe");
  if (msiexec.empty()) {
    return kUnusable;
  }
  const DWORD status = run(msiexec, L"\"" + msiexec + L"\" /i \"" + argv[2] + L"\" /qn", true);
  const bool installed = status == 0 || status == kSuccessRebootRequired;
  const std::string msi = nib::win32::to_utf8(argv[2]);
  nib::win32::append_update_log(argv[3], installed
                                             ? "update: Windows Installer installed " + msi
                                             : "update: Windows Installer did not install " + msi +
                                                   " (status " + std::to_string(status) + ")");
  if (argc == 5) {
    (void)run(argv[4], L"\"" + std::wstring(argv[4]) + L"\"", false);
  }
  return installed ? 0 : static_cast<int>(status);
}
