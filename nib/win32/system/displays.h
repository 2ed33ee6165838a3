#pragma once

#include <windows.h>

#include "nib/shell/displays.h"

namespace nib::win32 {

// Monitors and the pointer as Windows reports them, in device pixels (the process is
// per-monitor DPI aware, so nothing is virtualised).
class Win32Displays final : public Displays {
 public:
  std::vector<Monitor> available_monitors() const override;
  std::optional<Monitor> primary_monitor() const override;
  std::optional<Monitor> monitor_from_point(double x, double y) const override;
  std::optional<CursorPosition> cursor_position() const override;

  static std::optional<Monitor> describe(HMONITOR monitor);
};

// The scale factor of a monitor (its DPI over 96), 1 where the system cannot say.
double monitor_scale(HMONITOR monitor);

}  // namespace nib::win32
