// Test helper run under Wine beside the program: waits for a dialog with the given title,
// prints its class and text and those of every child window (one per line, class, a tab, then
// the text with line breaks written as \n), and with --press KEY answers it: "ok" sends
// the OK command, "close" closes it as its title-bar button does, a number sends the command of
// that button id (a task dialog's own buttons). With --class it looks for a top-level window of
// that class instead of a dialog, prints "pid", a tab and its process id first, and with
// --wait-text waits until one of its child windows bears that text; --click TEXT clicks the
// child button bearing that text.
//
//   window_texts.exe <title> [--press ok|close|<button id>] [--timeout seconds]
//                    [--class name] [--wait-text text] [--click text]

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

std::string utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

void print_window(HWND window) {
  wchar_t class_name[256] = {};
  GetClassNameW(window, class_name, 256);
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
  std::string escaped;
  for (const char c : utf8(text)) {
    if (c == '\n')
      escaped += "\\n";
    else if (c == '\r')
      escaped += "\\r";
    else
      escaped.push_back(c);
  }
  std::printf("%s\t%s\n", utf8(class_name).c_str(), escaped.c_str());
}

BOOL CALLBACK print_child(HWND child, LPARAM /*unused*/) {
  print_window(child);
  return TRUE;
}

struct TextSearch {
  const wchar_t* text;
  HWND found;
};

BOOL CALLBACK find_child(HWND child, LPARAM search) {
  auto* wanted = reinterpret_cast<TextSearch*>(search);
  wchar_t text[512] = {};
  GetWindowTextW(child, text, 512);
  if (std::wcscmp(text, wanted->text) == 0) {
    wanted->found = child;
    return FALSE;
  }
  return TRUE;
}

HWND child_with_text(HWND window, const std::wstring& text) {
  TextSearch search{text.c_str(), nullptr};
  EnumChildWindows(window, find_child, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: window_texts <title> [--press ok|close] [--timeout s]\n");
    return 2;
  }
  std::wstring press;
  std::wstring window_class = L"#32770";
  std::wstring wait_text;
  std::wstring click;
  bool top_level = false;
  double timeout = 20;
  for (int i = 2; i + 1 < argc; i += 2) {
    if (std::wcscmp(argv[i], L"--press") == 0) press = argv[i + 1];
    if (std::wcscmp(argv[i], L"--timeout") == 0) timeout = std::wcstod(argv[i + 1], nullptr);
    if (std::wcscmp(argv[i], L"--wait-text") == 0) wait_text = argv[i + 1];
    if (std::wcscmp(argv[i], L"--click") == 0) click = argv[i + 1];
    if (std::wcscmp(argv[i], L"--class") == 0) {
      window_class = argv[i + 1];
      top_level = true;
    }
  }
  HWND window = nullptr;
  for (int waited = 0; window == nullptr && waited < timeout * 10; ++waited) {
    // A dialog: the program's own window may bear the same title.
    window = FindWindowW(window_class.c_str(), argv[1]);
    if (window != nullptr && !wait_text.empty() && child_with_text(window, wait_text) == nullptr) {
      window = nullptr;
    }
    if (window == nullptr) Sleep(100);
  }
  if (window == nullptr) {
    std::fprintf(stderr, "no window titled '%s'%s\n", utf8(argv[1]).c_str(),
                 wait_text.empty() ? "" : " with that text");
    return 1;
  }
  Sleep(300);  // let the window finish laying out its children
  if (top_level) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    std::printf("pid\t%lu\n", static_cast<unsigned long>(process));
  }
  print_window(window);
  EnumChildWindows(window, print_child, 0);
  std::fflush(stdout);
  if (!click.empty()) {
    HWND button = child_with_text(window, click);
    if (button == nullptr) {
      std::fprintf(stderr, "no button '%s'\n", utf8(click).c_str());
      return 1;
    }
    PostMessageW(button, BM_CLICK, 0, 0);
  }
  if (press == L"ok") PostMessageW(window, WM_COMMAND, IDOK, 0);
  if (press == L"close") PostMessageW(window, WM_CLOSE, 0, 0);
  if (!press.empty() && press[0] >= L'0' && press[0] <= L'9') {
    PostMessageW(window, WM_COMMAND, static_cast<WPARAM>(std::wcstol(press.c_str(), nullptr, 10)),
                 0);
  }
  return 0;
}
