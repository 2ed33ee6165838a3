// The default URL handler of the Wine tests: appends its argument (UTF-8) and a line break to
// the file QM_URL_RECORD names.

#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
  wchar_t path[MAX_PATH] = {};
  if (argc < 2 || GetEnvironmentVariableW(L"QM_URL_RECORD", path, MAX_PATH) == 0) return 1;
  const int size = WideCharToMultiByte(CP_UTF8, 0, argv[1], -1, nullptr, 0, nullptr, nullptr);
  std::string line(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, argv[1], -1, line.data(), size, nullptr, nullptr);
  line.push_back('\n');
  FILE* file = _wfopen(path, L"ab");
  if (file == nullptr) return 1;
  std::fwrite(line.data(), 1, line.size(), file);
  std::fclose(file);
  return 0;
}
