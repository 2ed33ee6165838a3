#include "nib/desktop/app_window_frame.h"

#include <algorithm>
#include <cstdint>

namespace nib {
namespace {

std::uint32_t side(std::optional<int> asked, std::uint32_t usual, std::uint32_t room) {
  const std::uint32_t wanted = asked && *asked > 0 ? static_cast<std::uint32_t>(*asked) : usual;
  return std::min(wanted, room);
}

// The start of a span of `length` moved into [start, start + room).
std::int32_t inside(std::int64_t position, std::uint32_t length, std::int32_t start,
                    std::uint32_t room) {
  // With start 0, room 1000 and length 800 the last start is 200, so position 500 becomes 200. The
  // sums are 64-bit to avoid overflow.
  const std::int64_t last = std::int64_t{start} + room - length;
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(position, start, std::max<std::int64_t>(start, last)));
}

std::int64_t centred_over(std::int32_t start, std::uint32_t room, std::uint32_t length) {
  // Signed arithmetic allows a window wider than its anchor: start 100, room 400 and length 800
  // give -100.
  return std::int64_t{start} + (std::int64_t{room} - std::int64_t{length}) / 2;
}

}  // namespace

DesktopRect app_window_frame(const RequestedFrame& requested, const DesktopRect& work_area,
                             const DesktopRect& anchor) {
  DesktopRect frame;
  frame.width = side(requested.width, kAppWindowWidth, work_area.width);
  frame.height = side(requested.height, kAppWindowHeight, work_area.height);
  // A single coordinate is ignored, and both axes are then centred.
  const bool placed = requested.x && requested.y;
  const std::int64_t x = placed ? *requested.x : centred_over(anchor.x, anchor.width, frame.width);
  const std::int64_t y =
      placed ? *requested.y : centred_over(anchor.y, anchor.height, frame.height);
  frame.x = inside(x, frame.width, work_area.x, work_area.width);
  frame.y = inside(y, frame.height, work_area.y, work_area.height);
  return frame;
}

DesktopRect cascaded(DesktopRect frame, const std::vector<DesktopRect>& taken,
                     const DesktopRect& work_area, std::int32_t step) {
  const auto on_top = [&frame](const DesktopRect& other) {
    return other.x == frame.x && other.y == frame.y;
  };
  // Each move leaves one taken position behind, so one more try than there are windows settles
  // it (or every spot along the way is taken, and the last is as good as any).
  for (std::size_t tries = 0; tries <= taken.size(); ++tries) {
    if (std::none_of(taken.begin(), taken.end(), on_top)) {
      break;
    }
    const std::int64_t x = std::int64_t{frame.x} + step;
    const std::int64_t y = std::int64_t{frame.y} + step;
    const bool fits = x + frame.width <= std::int64_t{work_area.x} + work_area.width &&
                      y + frame.height <= std::int64_t{work_area.y} + work_area.height;
    frame.x = fits ? static_cast<std::int32_t>(x) : work_area.x;
    frame.y = fits ? static_cast<std::int32_t>(y) : work_area.y;
  }
  return frame;
}

}  // namespace nib
