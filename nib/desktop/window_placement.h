#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace nib {

// A rectangle on the desktop, in the one coordinate space the platform reports its displays in.
struct DesktopRect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  friend bool operator==(const DesktopRect&, const DesktopRect&) = default;
};

// Where a window was and how it was shown: its frame's position and its content size, in the
// displays' coordinate space.
struct WindowPlacement {
  DesktopRect rect;
  bool maximized = false;
  bool fullscreen = false;
  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// A display as placement needs it: its whole area and the part windows may use.
struct DisplayArea {
  DesktopRect bounds;
  DesktopRect work_area;
};

// Sizes the window definition allows; zero means no limit.
struct SizeLimits {
  std::uint32_t min_width = 0;
  std::uint32_t min_height = 0;
  std::uint32_t max_width = 0;
  std::uint32_t max_height = 0;
};

// Where a remembered window comes back, given the displays that exist now (`primary` first
// among them or absent). A window that would be mostly off every display (less than half of it
// on one, or its top edge on none, so the title bar is out of reach) comes back on the primary
// display at its saved size, shrunk to the work area and centred there. Sizes stay within
// `limits`. With no display known, nothing is placed: the system places the window.
std::optional<WindowPlacement> clamp_placement(const WindowPlacement& saved,
                                               const std::vector<DisplayArea>& displays,
                                               std::size_t primary, const SizeLimits& limits);

}  // namespace nib
