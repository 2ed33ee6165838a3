#include "nib/win32/update/installer_start.h"

#include <cstdint>
#include <vector>

#include "nib/win32/system/system_error.h"
#include "nib/win32/system/utf16.h"

namespace nib::win32 {
namespace {

std::string cannot(std::string_view what) {
  return "update: cannot " + std::string(what) + ": " + system_error_text(GetLastError());
}

}  // namespace

std::wstring update_installer_command_line(const std::filesystem::path& installer,
                                           HANDLE waited_for, bool restart) {
  std::wstring line = L"\"" + installer.wstring() + L"\" /S /WAITHANDLE=" +
                      std::to_wstring(reinterpret_cast<std::uintptr_t>(waited_for));
  if (restart) {
    line += L" /RESTART";
  }
  return line;
}

std::string start_update_installer(const std::filesystem::path& installer, bool restart) {
  HANDLE self = nullptr;
  if (DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &self,
                      SYNCHRONIZE, TRUE, 0) == FALSE) {
    return cannot("make a handle for the installer to wait on");
  }
  // Of this process's inheritable handles only that one: the installer must not keep the
  // program's files, pipes or instance lock open once this process has ended.
  SIZE_T size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::vector<std::byte> storage(size);
  auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
  if (InitializeProcThreadAttributeList(attributes, 1, 0, &size) == FALSE) {
    const std::string failure = cannot("prepare the installer's start");
    CloseHandle(self);
    return failure;
  }
  std::string failure;
  if (UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, &self,
                                sizeof self, nullptr, nullptr) == FALSE) {
    failure = cannot("prepare the installer's start");
  } else {
    std::wstring line = update_installer_command_line(installer, self, restart);
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.lpAttributeList = attributes;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(installer.c_str(), line.data(), nullptr, nullptr, TRUE,
                       EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr, &startup.StartupInfo,
                       &process) == FALSE) {
      failure = cannot("start " + to_utf8(installer.wstring()));
    } else {
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
    }
  }
  DeleteProcThreadAttributeList(attributes);
  CloseHandle(self);
  return failure;
}

}  // namespace nib::win32
