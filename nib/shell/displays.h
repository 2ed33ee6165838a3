#pragma once

#include <optional>
#include <vector>

#include "nib/shell/geometry.h"

namespace nib {

// The monitors and the pointer, as the platform reports them (device pixels).
class Displays {
 public:
  virtual ~Displays() = default;

  virtual std::vector<Monitor> available_monitors() const = 0;
  virtual std::optional<Monitor> primary_monitor() const = 0;
  // The monitor that holds the point, or nothing.
  virtual std::optional<Monitor> monitor_from_point(double x, double y) const = 0;
  virtual std::optional<CursorPosition> cursor_position() const = 0;
};

}  // namespace nib
