#include "tests/windows/stand_in_engine/page_window.h"

#include <algorithm>
#include <optional>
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

// The window the page processes report to (message-only).
HWND report_window() {
  static const HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                             nullptr, GetModuleHandleW(nullptr), nullptr);
  return window;
}

// The page process's report, waited for while the calls other threads send to this one's
// windows are answered (its window's creation sends some to the parent); nothing when it ended
// or gave up without one.
std::optional<MSG> wait_for_report(HANDLE process) {
  const DWORD give_up = GetTickCount() + 20000;
  for (;;) {
    MSG message;
    if (PeekMessageW(&message, report_window(), kPageWindowMade, kPageWindowMade, PM_REMOVE)) {
      return message;
    }
    if (WaitForSingleObject(process, 0) == WAIT_OBJECT_0 || GetTickCount() > give_up) {
      return std::nullopt;
    }
    MsgWaitForMultipleObjects(1, &process, FALSE, 10, QS_SENDMESSAGE | QS_POSTMESSAGE);
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

}  // namespace

HWND make_page_window(HWND parent) {
  // Started without any handle of the program's: it must not keep the program's files, pipes
  // or instance lock open.
  STARTUPINFOW start{};
  start.cb = sizeof start;
  const std::wstring program = page_process_path();
  std::wstring command = L"\"" + program + L"\" " +
                         std::to_wstring(reinterpret_cast<UINT_PTR>(parent)) + L" " +
                         std::to_wstring(GetCurrentProcessId()) + L" " +
                         std::to_wstring(reinterpret_cast<UINT_PTR>(report_window()));
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &start, &started)) {
    record("page-window", "no page process (" + narrow(program.c_str()) + ")");
    return nullptr;
  }
  const std::optional<MSG> report = wait_for_report(started.hProcess);
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  const auto page = report ? reinterpret_cast<HWND>(report->wParam) : nullptr;
  DWORD owner = 0;
  if (page == nullptr || !IsWindow(page) || GetWindowThreadProcessId(page, &owner) == 0) {
    record("page-window", report ? "not created" : "no report");
    return nullptr;
  }
  if (owner == GetCurrentProcessId()) {
    record("page-window", "made in the program's process");
    return page;
  }
  record("page-window", std::string(report->lParam == kDropsRegistered ? "drops registered"
                                                                       : "drops not registered") +
                            " by another process");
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
