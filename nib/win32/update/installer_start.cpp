/*
 * Builds the command lines of the two update programs and starts either one so that it can wait
 * for this process to end. Both starts go through start_waiting_for_this_process, which makes the
 * handle before it asks for the command line, because the handle's value is part of the text. An
 * inherited handle keeps its value in the started process, so that number works there.
 */
#include "nib/win32/update/installer_start.h"

#include <cstdint>
#include <vector>

#include "nib/win32/system/system_error.h"
#include "nib/win32/system/utf16.h"

namespace nib::win32 {
namespace {

// Reads the last error itself, so it has to run before another system call, even a CloseHandle,
// can replace it.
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

std::wstring msi_update_command_line(const std::filesystem::path& waiter, HANDLE waited_for,
                                     const std::filesystem::path& msi,
                                     const std::filesystem::path& log_folder,
                                     const std::filesystem::path& restart_program) {
  // The arguments go by position: handle, package, log folder, and last the program to restart,
  // left out when empty.
  std::wstring line = L"\"" + waiter.wstring() + L"\" " +
                      std::to_wstring(reinterpret_cast<std::uintptr_t>(waited_for)) + L" \"" +
                      msi.wstring() + L"\" \"" + log_folder.wstring() + L"\"";
  if (!restart_program.empty()) {
    line += L" \"" + restart_program.wstring() + L"\"";
  }
  return line;
}

std::string start_update_installer(const std::filesystem::path& installer, bool restart) {
  return start_waiting_for_this_process(installer, [&](HANDLE waited_for) {
    return update_installer_command_line(installer, waited_for, restart);
  });
}

std::string start_msi_update(const std::filesystem::path& waiter, const std::filesystem::path& msi,
                             const std::filesystem::path& log_folder,
                             const std::filesystem::path& restart_program) {
  return start_waiting_for_this_process(waiter, [&](HANDLE waited_for) {
    return msi_update_command_line(waiter, waited_for, msi, log_folder, restart_program);
  });
}

std::string start_waiting_for_this_process(
    const std::filesystem::path& program,
    const std::function<std::wstring(HANDLE waited_for)>& command_line) {
  HANDLE self = nullptr;
  // GetCurrentProcess gives a pseudo handle that would mean the installer itself once used there,
  // so a real one is made: inheritable, and good for waiting only.
  if (DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &self,
                      SYNCHRONIZE, TRUE, 0) == FALSE) {
    return cannot("make a handle for the installer to wait on");
  }
  // Of this process's inheritable handles only that one: the installer must not keep the
  // program's files, pipes or instance lock open once this process has ended.
  SIZE_T size = 0;
  // This first call fails by design and only reports the size needed.
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::vector<std::byte> storage(size);
  auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
  if (InitializeProcThreadAttributeList(attributes, 1, 0, &size) == FALSE) {
    const std::string failure = cannot("prepare the installer's start");
    CloseHandle(self);
    return failure;
  }
  std::string failure;
  // The list keeps a pointer to self, not its value, so self has to stay in place until
  // CreateProcessW has run.
  if (UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, &self,
                                sizeof self, nullptr, nullptr) == FALSE) {
    failure = cannot("prepare the installer's start");
  } else {
    std::wstring line = command_line(self);
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.lpAttributeList = attributes;
    PROCESS_INFORMATION process{};
    // Inheritance must be on for the handle list to work; the list then narrows it to self.
    // CreateProcessW may write into the command line, hence the modifiable buffer.
    if (CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                       EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr, &startup.StartupInfo,
                       &process) == FALSE) {
      failure = cannot("start " + to_utf8(program.wstring()));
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
