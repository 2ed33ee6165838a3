#include "nib/win32/system/win32_system_launcher.h"

#include <windows.h>
// shellapi.h and shlobj.h need windows.h first.
#include <shellapi.h>
#include <shlobj.h>

#include <string>

#include "nib/win32/system/command_line.h"
#include "nib/win32/system/system_error.h"
#include "nib/win32/system/utf16.h"

namespace nib {

SystemLauncher& platform_system_launcher() {
  static win32::Win32SystemLauncher launcher;
  return launcher;
}

}  // namespace nib

namespace nib::win32 {

std::optional<std::string> Win32SystemLauncher::launch_default_handler(std::string_view url) {
  const std::wstring address = to_utf16(url);
  SHELLEXECUTEINFOW request{};
  request.cbSize = sizeof request;
  // No asynchronous hand-over: the caller may be a thread that ends right after.
  request.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  request.lpVerb = L"open";
  request.lpFile = address.c_str();
  request.nShow = SW_SHOWNORMAL;
  if (ShellExecuteExW(&request) == FALSE) {
    return system_error_text(GetLastError());
  }
  return std::nullopt;
}

std::optional<std::string> Win32SystemLauncher::open_with_program(std::string_view program,
                                                                  std::string_view url) {
  std::wstring line = command_line({to_utf16(program), to_utf16(url)});
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                     &process) == FALSE) {
    return system_error_text(GetLastError());
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return std::nullopt;
}

void Win32SystemLauncher::reveal_in_file_manager(const std::filesystem::path& item) {
  // The shell's item functions take no extended-length form ("\\?\C:\..." or
  // "\\?\UNC\server\share\..."), which a canonical path may carry.
  std::wstring path = item.native();
  if (path.starts_with(L"\\\\?\\UNC\\")) {
    path.erase(2, 6);
  } else if (path.starts_with(L"\\\\?\\")) {
    path.erase(0, 4);
  }
  // The shell's item functions need COM on this thread; an earlier initialisation is kept.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (PIDLIST_ABSOLUTE list = ILCreateFromPathW(path.c_str())) {
    (void)SHOpenFolderAndSelectItems(list, 0, nullptr, 0);
    ILFree(list);
  }
  if (SUCCEEDED(com)) {
    CoUninitialize();
  }
}

}  // namespace nib::win32
