#pragma once

#include <windows.h>

namespace nib::win32 {

// Per-monitor DPI awareness, declared at run time because the executable's manifest has no
// display-scaling section. The newest mode the system offers is taken (per-monitor v2, then
// per-monitor, then system-wide); older systems keep their default.
void declare_per_monitor_dpi_awareness();

// DPI of a window or a monitor; 96 where the system cannot say. The functions that answer
// exist only on newer systems, so they are looked up at run time.
unsigned window_dpi(HWND window);
unsigned monitor_dpi(HMONITOR monitor);

// AdjustWindowRectEx for a given DPI (the frame grows with the monitor's scale).
void adjust_window_rect_for_dpi(RECT& rect, DWORD style, DWORD ex_style, unsigned dpi);

// A new font: the system's message font (what its dialogs use) at `dpi`. The caller deletes
// it; nullptr when none could be made.
HFONT create_message_font(unsigned dpi);

}  // namespace nib::win32
