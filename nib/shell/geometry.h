#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace nib {

// Device-pixel geometry as the window and web-view queries answer it.

struct PhysicalPosition {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const PhysicalPosition&, const PhysicalPosition&) = default;
};

struct PhysicalSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  friend bool operator==(const PhysicalSize&, const PhysicalSize&) = default;
};

// The pointer position may fall between device pixels on some systems.
struct CursorPosition {
  double x = 0;
  double y = 0;
};

struct PhysicalRect {
  PhysicalPosition position;
  PhysicalSize size;
};

struct Monitor {
  std::optional<std::string> name;
  PhysicalSize size;
  PhysicalPosition position;
  double scale_factor = 1;
  PhysicalRect work_area;
};

}  // namespace nib
