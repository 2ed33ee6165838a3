// Test helper run under Wine beside the program: finds the top-level window with the given title
// and either minimises it ("minimize"), ends the user's session for it as Windows does at logoff
// ("end-session": WM_QUERYENDSESSION, then WM_ENDSESSION; prints "query=<its answer>"), or prints
// what the system says of it ("show"): whether it is minimised and whether it is the foreground
// window, as "iconic=0 foreground=1".
//
//   window_state.exe <title> minimize|end-session|show

#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: window_state.exe <title> minimize|end-session|show\n");
    return 2;
  }
  HWND window = FindWindowW(nullptr, argv[1]);
  if (window == nullptr) {
    std::fprintf(stderr, "no window with that title\n");
    return 1;
  }
  if (std::wcscmp(argv[2], L"minimize") == 0) {
    ShowWindow(window, SW_MINIMIZE);
    return 0;
  }
  if (std::wcscmp(argv[2], L"end-session") == 0) {
    const LRESULT query = SendMessageW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
    std::printf("query=%d\n", query != 0 ? 1 : 0);
    std::fflush(stdout);
    SendMessageW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    return 0;
  }
  std::printf("iconic=%d foreground=%d\n", IsIconic(window) != FALSE ? 1 : 0,
              GetForegroundWindow() == window ? 1 : 0);
  return 0;
}
