/*
 * Decides whether a saved rectangle still fits the displays given, and recentres it if not. The
 * size is first brought within the limits, then the visible area and top edge are tested; passing
 * keeps the position, failing fits the window into one display's work area. Edges are computed in
 * 64 bits, because a signed 32-bit position plus an unsigned 32-bit size can exceed either type.
 */
#include "nib/desktop/window_placement.h"

#include <algorithm>
#include <cstdint>

namespace nib {
namespace {

// The minimum is applied last, so it wins over a smaller maximum, and the result is at least 1
// even for a size of 0.
std::uint32_t limited(std::uint32_t size, std::uint32_t minimum, std::uint32_t maximum) {
  if (maximum != 0) {
    size = std::min(size, maximum);
  }
  return std::max({size, minimum, std::uint32_t{1}});
}

std::int64_t right(const DesktopRect& rect) {
  return std::int64_t{rect.x} + rect.width;
}

std::int64_t bottom(const DesktopRect& rect) {
  return std::int64_t{rect.y} + rect.height;
}

// Rectangles that merely touch count as no overlap; the check also keeps two negative differences
// from multiplying into a positive area.
std::int64_t overlap(const DesktopRect& a, const DesktopRect& b) {
  const std::int64_t width = std::min(right(a), right(b)) - std::max<std::int64_t>(a.x, b.x);
  const std::int64_t height = std::min(bottom(a), bottom(b)) - std::max<std::int64_t>(a.y, b.y);
  return width > 0 && height > 0 ? width * height : 0;
}

bool top_edge_reachable(const DesktopRect& window, const DisplayArea& display) {
  const DesktopRect& area = display.work_area;
  const std::int64_t left = std::max<std::int64_t>(window.x, area.x);
  const std::int64_t end = std::min(right(window), right(area));
  return end - left > 0 && window.y >= area.y && window.y < bottom(area);
}

bool mostly_shown(const DesktopRect& window, const std::vector<DisplayArea>& displays) {
  const std::int64_t area = std::int64_t{window.width} * window.height;
  std::int64_t shown = 0;
  bool reachable = false;
  for (const DisplayArea& display : displays) {
    shown += overlap(window, display.bounds);
    reachable = reachable || top_edge_reachable(window, display);
  }
  // An 800x600 window at x=-300, y=100 on a 1920x1080 display at 0,0 shows 500x600 = 300000;
  // doubled, that exceeds 480000, so it stays. At x=-500 only 180000 shows and it is moved.
  return reachable && shown * 2 >= area;
}

std::int32_t centred(std::int32_t start, std::uint32_t room, std::uint32_t size) {
  if (size >= room) {
    return start;
  }
  // Start 0, room 1920 and size 1200 give 360.
  return static_cast<std::int32_t>(std::int64_t{start} + (room - size) / 2);
}

}  // namespace

std::optional<WindowPlacement> clamp_placement(const WindowPlacement& saved,
                                               const std::vector<DisplayArea>& displays,
                                               std::size_t primary, const SizeLimits& limits) {
  if (displays.empty()) {
    return std::nullopt;
  }
  WindowPlacement placed = saved;
  placed.rect.width = limited(saved.rect.width, limits.min_width, limits.max_width);
  placed.rect.height = limited(saved.rect.height, limits.min_height, limits.max_height);
  if (mostly_shown(placed.rect, displays)) {
    return placed;
  }
  const DesktopRect& work = displays[primary < displays.size() ? primary : 0].work_area;
  // The work area wins over the minimum size: a window larger than the display would again
  // be partly out of reach.
  placed.rect.width = std::min(placed.rect.width, std::max<std::uint32_t>(work.width, 1));
  placed.rect.height = std::min(placed.rect.height, std::max<std::uint32_t>(work.height, 1));
  placed.rect.x = centred(work.x, work.width, placed.rect.width);
  placed.rect.y = centred(work.y, work.height, placed.rect.height);
  return placed;
}

}  // namespace nib
