/*
 * Reads monitors and the pointer from the default GDK display and turns GDK's logical coordinates
 * into device pixels by multiplying them with a monitor's integer scale factor. The monitor
 * queries build their results through describe(), and the point lookup searches a freshly built
 * list, so nothing is cached between calls.
 */
#include "nib/gtk/system/gtk_displays.h"

#include <cmath>

namespace nib::gtk {
namespace {

// Position and size take the same factor: a logical 1280x720 monitor at (1920, 0) with scale 2
// becomes 2560x1440 at (3840, 0).
PhysicalRect scaled(const GdkRectangle& logical, int scale) {
  return {{logical.x * scale, logical.y * scale},
          {static_cast<std::uint32_t>(logical.width * scale),
           static_cast<std::uint32_t>(logical.height * scale)}};
}

}  // namespace

Monitor GtkDisplays::describe(GdkMonitor* monitor) {
  const int scale = gdk_monitor_get_scale_factor(monitor);
  GdkRectangle geometry;
  GdkRectangle workarea;
  gdk_monitor_get_geometry(monitor, &geometry);
  gdk_monitor_get_workarea(monitor, &workarea);
  const PhysicalRect bounds = scaled(geometry, scale);

  Monitor described;
  // The model can be null, and a std::string must not be assigned from null.
  if (const char* model = gdk_monitor_get_model(monitor)) {
    described.name = model;
  }
  described.position = bounds.position;
  described.size = bounds.size;
  described.scale_factor = scale;
  described.work_area = scaled(workarea, scale);
  return described;
}

std::vector<Monitor> GtkDisplays::available_monitors() const {
  GdkDisplay* display = gdk_display_get_default();
  std::vector<Monitor> monitors;
  const int count = gdk_display_get_n_monitors(display);
  monitors.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    monitors.push_back(describe(gdk_display_get_monitor(display, i)));
  }
  return monitors;
}

std::optional<Monitor> GtkDisplays::primary_monitor() const {
  GdkMonitor* monitor = gdk_display_get_primary_monitor(gdk_display_get_default());
  if (monitor == nullptr) {
    return std::nullopt;
  }
  return describe(monitor);
}

std::optional<Monitor> GtkDisplays::monitor_from_point(double x, double y) const {
  for (Monitor& monitor : available_monitors()) {
    const double left = monitor.position.x;
    const double top = monitor.position.y;
    // Right and bottom edges are excluded, so adjoining monitors do not both claim their border:
    // with left 0 and width 1920, x = 1919.5 is inside and 1920 is not.
    if (x >= left && x < left + monitor.size.width && y >= top && y < top + monitor.size.height) {
      return monitor;
    }
  }
  return std::nullopt;
}

std::optional<CursorPosition> GtkDisplays::cursor_position() const {
  GdkDisplay* display = gdk_display_get_default();
  GdkSeat* seat = gdk_display_get_default_seat(display);
  GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
  if (pointer == nullptr) {
    return std::nullopt;
  }
  double x = 0;
  double y = 0;
  gdk_device_get_position_double(pointer, nullptr, &x, &y);
  // A plain cast rounds towards zero; floor takes -0.5 to -1, which keeps it left of the origin.
  GdkMonitor* monitor = gdk_display_get_monitor_at_point(display, static_cast<int>(std::floor(x)),
                                                         static_cast<int>(std::floor(y)));
  const int scale = monitor != nullptr ? gdk_monitor_get_scale_factor(monitor) : 1;
  return CursorPosition{x * scale, y * scale};
}

}  // namespace nib::gtk
