#include "tests/windows/stand_in_engine/page_window.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "tests/windows/stand_in_engine/recorder.h"

namespace stand_in {
namespace {

// Where the build put the page process: a path of the build machine, drive Z: under Wine.
std::wstring page_process_path() {
  std::wstring path;
  for (const char* c = STAND_IN_PAGE_PROCESS; *c != '\0'; ++c) {
    path += *c == '/' ? L'\\' : static_cast<wchar_t>(*c);
  }
  return path.rfind(L'\\', 0) == 0 ? L"Z:" + path : path;
}

std::vector<HWND>& page_windows() {
  static std::vector<HWND> windows;
  return windows;
}

// The process's one line, read while the calls other threads send to this one's windows are
// answered (its window's creation sends some to the parent); empty when it ended without one.
std::string read_report(HANDLE process, HANDLE output) {
  std::string line;
  const DWORD give_up = GetTickCount() + 20000;
  while (line.find('\n') == std::string::npos && GetTickCount() < give_up) {
    DWORD available = 0;
    if (!PeekNamedPipe(output, nullptr, 0, nullptr, &available, nullptr)) break;  // it ended
    if (available > 0) {
      char chunk[64];
      DWORD read = 0;
      if (!ReadFile(output, chunk, std::min<DWORD>(available, sizeof chunk), &read, nullptr)) {
        break;
      }
      line.append(chunk, read);
      continue;
    }
    if (MsgWaitForMultipleObjects(1, &process, FALSE, 10, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
      MSG message;
      PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
  }
  return line.substr(0, line.find('\n'));
}

}  // namespace

HWND make_page_window(HWND parent) {
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE output = nullptr;
  HANDLE output_end = nullptr;
  if (!CreatePipe(&output, &output_end, &inherited, 0)) {
    record("page-window", "no pipe");
    return nullptr;
  }
  SetHandleInformation(output, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdOutput = output_end;
  start.hStdInput = start.hStdError = INVALID_HANDLE_VALUE;
  const std::wstring program = page_process_path();
  std::wstring command = L"\"" + program + L"\" " +
                         std::to_wstring(reinterpret_cast<UINT_PTR>(parent)) + L" " +
                         std::to_wstring(GetCurrentProcessId());
  PROCESS_INFORMATION started{};
  const bool ran = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0,
                                  nullptr, nullptr, &start, &started) != FALSE;
  CloseHandle(output_end);
  if (!ran) {
    CloseHandle(output);
    record("page-window", "no page process (" + narrow(program.c_str()) + ")");
    return nullptr;
  }
  const std::string report = read_report(started.hProcess, output);
  CloseHandle(output);
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  const std::size_t space = report.find(' ');
  const auto page = reinterpret_cast<HWND>(
      static_cast<UINT_PTR>(std::strtoull(report.substr(0, space).c_str(), nullptr, 10)));
  DWORD owner = 0;
  if (page == nullptr || !IsWindow(page) || GetWindowThreadProcessId(page, &owner) == 0) {
    record("page-window", report.empty() ? "no report" : report);
    return nullptr;
  }
  if (owner == GetCurrentProcessId()) {
    record("page-window", "made in the program's process");
    return page;
  }
  record("page-window",
         (space == std::string::npos ? report : report.substr(space + 1)) + " by another process");
  page_windows().push_back(page);
  return page;
}

void close_page_window(HWND page) {
  auto& windows = page_windows();
  windows.erase(std::remove(windows.begin(), windows.end(), page), windows.end());
  if (page != nullptr) PostMessageW(page, WM_CLOSE, 0, 0);
}

void allow_external_drops(bool allowed) {
  for (HWND page : page_windows()) {
    PostMessageW(page, kAllowExternalDrops, allowed ? 1 : 0, 0);
  }
}

}  // namespace stand_in
