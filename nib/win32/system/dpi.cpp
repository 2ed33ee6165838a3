#include "nib/win32/system/dpi.h"

namespace nib::win32 {
namespace {

constexpr unsigned kDefaultDpi = 96;

template <typename Function>
Function system_function(const wchar_t* module, const char* name) {
  HMODULE handle = GetModuleHandleW(module);
  if (handle == nullptr) {
    // The search is limited to System32, so a DLL of the same name beside the executable is not
    // picked up. The handle is not freed, which keeps the returned pointer valid.
    handle = LoadLibraryExW(module, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  }
  if (handle == nullptr) {
    return nullptr;
  }
  // GetProcAddress returns a generic function pointer; the caller names the real type.
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(handle, name)));
}

using SetAwarenessContext = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
using SetAwareness = HRESULT(WINAPI*)(int);
using GetWindowDpi = UINT(WINAPI*)(HWND);
using GetMonitorDpi = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using AdjustRectForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
using ParametersForDpi = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);

constexpr int kProcessPerMonitorDpiAware = 2;  // PROCESS_PER_MONITOR_DPI_AWARE
constexpr int kMonitorDpiEffective = 0;        // MDT_EFFECTIVE_DPI

}  // namespace

void declare_per_monitor_dpi_awareness() {
  if (auto set_context =
          system_function<SetAwarenessContext>(L"user32.dll", "SetProcessDpiAwarenessContext")) {
    // The function can exist and still refuse v2, so its result decides whether to go on.
    if (set_context(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) != FALSE ||
        set_context(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE) != FALSE) {
      return;
    }
  }
  if (auto set_awareness = system_function<SetAwareness>(L"shcore.dll", "SetProcessDpiAwareness")) {
    if (SUCCEEDED(set_awareness(kProcessPerMonitorDpiAware))) {
      return;
    }
  }
  SetProcessDPIAware();
}

unsigned window_dpi(HWND window) {
  if (auto get_dpi = system_function<GetWindowDpi>(L"user32.dll", "GetDpiForWindow")) {
    // Zero is the function's answer for an invalid window.
    if (const UINT dpi = get_dpi(window); dpi != 0) {
      return dpi;
    }
  }
  return monitor_dpi(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
}

unsigned monitor_dpi(HMONITOR monitor) {
  if (auto get_dpi = system_function<GetMonitorDpi>(L"shcore.dll", "GetDpiForMonitor")) {
    UINT x = 0;
    UINT y = 0;
    if (SUCCEEDED(get_dpi(monitor, kMonitorDpiEffective, &x, &y)) && x != 0) {
      return x;
    }
  }
  const HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
  if (screen != nullptr) {
    ReleaseDC(nullptr, screen);
  }
  return dpi > 0 ? static_cast<unsigned>(dpi) : kDefaultDpi;
}

void adjust_window_rect_for_dpi(RECT& rect, DWORD style, DWORD ex_style, unsigned dpi) {
  if (auto adjust = system_function<AdjustRectForDpi>(L"user32.dll", "AdjustWindowRectExForDpi")) {
    if (adjust(&rect, style, FALSE, ex_style, dpi) != FALSE) {
      return;
    }
  }
  // This path ignores `dpi`. Both calls pass FALSE for the menu, so a window with a menu bar would
  // come out too short.
  AdjustWindowRectEx(&rect, style, FALSE, ex_style);
}

HFONT create_message_font(unsigned dpi) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (auto for_dpi = system_function<ParametersForDpi>(L"user32.dll", "SystemParametersInfoForDpi");
      for_dpi != nullptr &&
      for_dpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi) != FALSE) {
    return CreateFontIndirectW(&metrics.lfMessageFont);
  }
  // Older systems give the metrics at the system's DPI: scaled from there.
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) == FALSE) {
    return nullptr;
  }
  const unsigned system_dpi = monitor_dpi(MonitorFromWindow(nullptr, MONITOR_DEFAULTTOPRIMARY));
  metrics.lfMessageFont.lfHeight =
      MulDiv(metrics.lfMessageFont.lfHeight, static_cast<int>(dpi), static_cast<int>(system_dpi));
  return CreateFontIndirectW(&metrics.lfMessageFont);
}

}  // namespace nib::win32
