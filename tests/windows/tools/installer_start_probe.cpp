// Starts an update's installer as the program does (start_update_installer), for
// test_program_update.py, and stays a while before it ends:
//   installer_start_probe INSTALLER STAY_MS UNINSTALL_KEY
// prints "started" (or what failed), and as it ends the version the uninstall entry under
// HKEY_CURRENT_USER then names: "version-at-exit <DisplayVersion>".
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "nib/win32/system/utf16.h"
#include "nib/win32/update/installer_start.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) {
    std::fputs("usage: installer_start_probe INSTALLER STAY_MS UNINSTALL_KEY\n", stderr);
    return 2;
  }
  const std::string failure = nib::win32::start_update_installer(argv[1], false);
  std::printf("%s\n", failure.empty() ? "started" : failure.c_str());
  std::fflush(stdout);
  Sleep(static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)));
  wchar_t version[64] = L"";
  DWORD size = sizeof version;
  if (RegGetValueW(HKEY_CURRENT_USER, argv[3], L"DisplayVersion", RRF_RT_REG_SZ, nullptr, version,
                   &size) != ERROR_SUCCESS) {
    version[0] = L'\0';
  }
  std::printf("version-at-exit %s\n", nib::win32::to_utf8(version).c_str());
  return failure.empty() ? 0 : 1;
}
