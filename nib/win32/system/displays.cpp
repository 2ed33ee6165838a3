/*
 * Turns Win32 monitor handles into the shell's Monitor values. Enumeration, the primary lookup and
 * the point lookup all end in describe(), which reads the rectangles and device name and takes the
 * scale from monitor_dpi(). Nothing is cached, so each call asks the system again.
 */
#include "nib/win32/system/displays.h"

#include <cmath>

#include "nib/win32/system/dpi.h"
#include "nib/win32/system/utf16.h"

namespace nib::win32 {
namespace {

PhysicalRect rect_of(const RECT& rect) {
  // The right and bottom edges are exclusive, so a monitor from left -1920 to right 0 is 1920
  // wide; the position keeps its sign.
  return {{rect.left, rect.top},
          {static_cast<std::uint32_t>(rect.right - rect.left),
           static_cast<std::uint32_t>(rect.bottom - rect.top)}};
}

BOOL CALLBACK collect_monitor(HMONITOR monitor, HDC /*dc*/, LPRECT /*rect*/, LPARAM list) {
  // A monitor that cannot be described is skipped, and returning TRUE keeps the enumeration going.
  if (auto described = Win32Displays::describe(monitor)) {
    reinterpret_cast<std::vector<Monitor>*>(list)->push_back(*std::move(described));
  }
  return TRUE;
}

}  // namespace

double monitor_scale(HMONITOR monitor) {
  return monitor_dpi(monitor) / 96.0;
}

std::optional<Monitor> Win32Displays::describe(HMONITOR monitor) {
  MONITORINFOEXW info{};
  info.cbSize = sizeof info;
  if (monitor == nullptr || GetMonitorInfoW(monitor, &info) == FALSE) {
    return std::nullopt;
  }
  const PhysicalRect bounds = rect_of(info.rcMonitor);
  return Monitor{
      .name = to_utf8(info.szDevice),
      .size = bounds.size,
      .position = bounds.position,
      .scale_factor = monitor_scale(monitor),
      .work_area = rect_of(info.rcWork),
  };
}

std::vector<Monitor> Win32Displays::available_monitors() const {
  std::vector<Monitor> monitors;
  EnumDisplayMonitors(nullptr, nullptr, collect_monitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

std::optional<Monitor> Win32Displays::primary_monitor() const {
  return describe(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY));
}

std::optional<Monitor> Win32Displays::monitor_from_point(double x, double y) const {
  // Rounding down matters left of or above the origin: -0.5 becomes -1, where a plain cast would
  // give 0.
  const POINT point{static_cast<LONG>(std::floor(x)), static_cast<LONG>(std::floor(y))};
  return describe(MonitorFromPoint(point, MONITOR_DEFAULTTONULL));
}

std::optional<CursorPosition> Win32Displays::cursor_position() const {
  POINT point{};
  if (GetCursorPos(&point) == FALSE) {
    return std::nullopt;
  }
  return CursorPosition{static_cast<double>(point.x), static_cast<double>(point.y)};
}

}  // namespace nib::win32
