/*
 * Appends escaped lines to the record file, reading its path and opening it anew on each call, so
 * a line is handed to the system before record returns.
 */
#include "tests/windows/stand_in_engine/recorder.h"

#include <windows.h>

#include <cstdio>

namespace stand_in {

std::string narrow(const wchar_t* text) {
  if (text == nullptr) return "(null)";
  // The size counts the terminating null: L"ab" gives 3, and the string gets 2 characters.
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
  return out;
}

void record(std::string_view what, std::string_view detail) {
  wchar_t path[MAX_PATH] = {};
  if (GetEnvironmentVariableW(L"QM_STAND_IN_RECORD", path, MAX_PATH) == 0) return;
  std::string line(what);
  line.push_back('\t');
  for (const char c : detail) {
    if (c == '\n')
      line += "\\n";
    else if (c == '\r')
      line += "\\r";
    else if (c == '\t')
      line += "\\t";
    else
      line.push_back(c);
  }
  line.push_back('\n');
  if (FILE* file = _wfopen(path, L"ab")) {
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
  }
}

void record_not_implemented(std::string_view signature) {
  std::string_view name = signature.substr(0, signature.find('('));
  // Without a space rfind gives npos, and npos + 1 wraps to 0, which keeps the whole name.
  name = name.substr(name.rfind(' ') + 1);
  if (name.rfind("stand_in::", 0) == 0) name.remove_prefix(10);
  record("not-implemented", name);
}

}  // namespace stand_in
