// Plays Microsoft's WebView2 bootstrapper in the installer tests: appends its arguments (one
// line) to the file QM_BOOTSTRAPPER_RECORD names and registers a runtime version for this user,
// as the real runtime's installer does.

#include <windows.h>

#include <cstdio>

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR arguments, int /*show*/) {
  wchar_t record[MAX_PATH] = {};
  if (GetEnvironmentVariableW(L"QM_BOOTSTRAPPER_RECORD", record, MAX_PATH) == 0) {
    return 2;
  }
  FILE* file = _wfopen(record, L"ab");
  if (file == nullptr) {
    return 2;
  }
  char line[1024] = {};
  WideCharToMultiByte(CP_UTF8, 0, arguments, -1, line, sizeof line - 1, nullptr, nullptr);
  std::fprintf(file, "%s\n", line);
  std::fclose(file);
  const wchar_t version[] = L"120.0.2210.91";
  return RegSetKeyValueW(HKEY_CURRENT_USER,
                         L"Software\\Microsoft\\EdgeUpdate\\Clients\\"
                         L"{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}",
                         L"pv", REG_SZ, version, sizeof version) == ERROR_SUCCESS
             ? 0
             : 3;
}
