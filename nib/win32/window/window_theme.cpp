/*
 * Switches a window's frame between dark and light through DwmSetWindowAttribute, which is looked
 * up at run time so that the program does not need it in order to start.
 */
#include "nib/win32/window/window_theme.h"

namespace nib::win32 {
namespace {

using SetWindowAttribute = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);

// DWMWA_USE_IMMERSIVE_DARK_MODE since Windows 10 20H1, and its number on the builds before.
constexpr DWORD kDarkModeAttribute = 20;
constexpr DWORD kDarkModeAttributeBefore20H1 = 19;

SetWindowAttribute set_window_attribute() {
  // The lookup runs once, on first use, and a failed one is remembered as null too. The library is
  // never freed, which keeps the pointer valid.
  static const SetWindowAttribute found = [] {
    HMODULE dwm = LoadLibraryExW(L"dwmapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return dwm == nullptr ? nullptr
                          : reinterpret_cast<SetWindowAttribute>(reinterpret_cast<void*>(
                                GetProcAddress(dwm, "DwmSetWindowAttribute")));
  }();
  return found;
}

}  // namespace

void apply_title_bar_theme(HWND window, Theme theme) {
  const SetWindowAttribute set = set_window_attribute();
  if (set == nullptr) {
    return;
  }
  const BOOL dark = theme == Theme::dark ? TRUE : FALSE;
  // A build that knows only the older number rejects the first call, so the second is the
  // fallback; its own failure is ignored.
  if (FAILED(set(window, kDarkModeAttribute, &dark, sizeof dark))) {
    set(window, kDarkModeAttributeBefore20H1, &dark, sizeof dark);
  }
}

}  // namespace nib::win32
