#pragma once

#include <gdk/gdk.h>

#include "nib/shell/displays.h"

namespace nib::gtk {

// Monitors and pointer of the default GDK display, in device pixels.
class GtkDisplays final : public Displays {
 public:
  std::vector<Monitor> available_monitors() const override;
  std::optional<Monitor> primary_monitor() const override;
  std::optional<Monitor> monitor_from_point(double x, double y) const override;
  std::optional<CursorPosition> cursor_position() const override;

  static Monitor describe(GdkMonitor* monitor);
};

}  // namespace nib::gtk
