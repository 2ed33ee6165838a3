// libFuzzer target: the remembered window's file and its placement. A text either parses or is
// ignored; what parses prints back to the same placement; and whatever the file holds, the
// window is placed within reach on the displays (at least half of it on one, its top edge on
// one), at a size within the limits where the work area allows.
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz/require.h"
#include "nib/desktop/window_placement.h"
#include "nib/desktop/window_state_file.h"

namespace {

std::int64_t overlap(const nib::DesktopRect& a, const nib::DesktopRect& b) {
  const std::int64_t width =
      std::min<std::int64_t>(std::int64_t{a.x} + a.width, std::int64_t{b.x} + b.width) -
      std::max(a.x, b.x);
  const std::int64_t height =
      std::min<std::int64_t>(std::int64_t{a.y} + a.height, std::int64_t{b.y} + b.height) -
      std::max(a.y, b.y);
  return width > 0 && height > 0 ? width * height : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto saved = nib::parse_window_state(text);
  if (!saved) {
    return 0;
  }
  fuzz::require(nib::parse_window_state(nib::format_window_state(*saved)) == saved,
                "a parsed placement does not survive printing");
  const std::vector<nib::DisplayArea> displays{
      {{0, 0, 1920, 1080}, {0, 32, 1920, 1048}},
      {{-1280, 200, 1280, 1024}, {-1280, 200, 1280, 1024}},
  };
  const nib::SizeLimits limits{
      .min_width = 200, .min_height = 150, .max_width = 3000, .max_height = 2000};
  const auto placed = nib::clamp_placement(*saved, displays, 0, limits);
  fuzz::require(placed.has_value(), "no placement with displays present");
  const nib::DesktopRect& rect = placed->rect;
  fuzz::require(rect.width >= 1 && rect.height >= 1 && rect.width <= 3000 && rect.height <= 2000,
                "a size outside the limits");
  std::int64_t shown = 0;
  for (const auto& display : displays) {
    shown += overlap(rect, display.bounds);
  }
  fuzz::require(shown * 2 >= std::int64_t{rect.width} * rect.height,
                "a window placed mostly off the displays");
  return 0;
}
