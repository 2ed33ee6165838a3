#pragma once

#include <optional>
#include <vector>

#include "nib/desktop/window_placement.h"

namespace nib {

// The size and position a page asked for its new window (window.open's features), in logical
// pixels: its content's width and height and its position on the desktop. Each may be absent.
struct RequestedFrame {
  std::optional<int> x;
  std::optional<int> y;
  std::optional<int> width;
  std::optional<int> height;
};

// An app window opens 800 by 600 logical pixels when the page names no size.
inline constexpr std::uint32_t kAppWindowWidth = 800;
inline constexpr std::uint32_t kAppWindowHeight = 600;

// Where an app window opens, in logical pixels: at the size the page asked (a missing or
// non-positive width or height takes the default), shrunk to fit `work_area`; at the position
// the page asked when it named both coordinates, otherwise centred over `anchor` (the main
// window); then moved as little as needed to lie wholly inside `work_area`.
DesktopRect app_window_frame(const RequestedFrame& requested, const DesktopRect& work_area,
                             const DesktopRect& anchor);

// A new app window opens offset from the windows already open rather than exactly on top of one
// of them (a copy of a document would hide the original): while its position is that of a window
// in `taken` (their frames' positions), it moves `step` right and down; where that would leave
// `work_area`, it starts again from the work area's top-left corner.
DesktopRect cascaded(DesktopRect frame, const std::vector<DesktopRect>& taken,
                     const DesktopRect& work_area, std::int32_t step);

}  // namespace nib
