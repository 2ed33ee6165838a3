/*
 * Moves a zoom factor along a fixed list of percentages and formats it for display. Factors are
 * bounded first and then rounded to whole per cent, so steps are compared as integers and
 * floating-point error can't make a level miss its own step.
 */
#include "nib/browsing/zoom_levels.h"

#include <array>
#include <cmath>

namespace nib {
namespace {

// Must stay ascending: the ends serve as the bounds, and zoomed_level() takes the first match from
// either end.
constexpr std::array<int, 17> kZoomLevels = {25,  33,  50,  67,  75,  80,  90,  100, 110,
                                             125, 150, 175, 200, 250, 300, 400, 500};
constexpr double kPerCent = 100.0;

int percent_of(double level) {
  return static_cast<int>(std::lround(bounded_zoom_level(level) * kPerCent));
}

}  // namespace

std::span<const int> zoom_levels() {
  return kZoomLevels;
}

double bounded_zoom_level(double level) {
  // Infinity also gives 1.0, not the highest level.
  if (!std::isfinite(level) || level <= 0.0) {
    return 1.0;
  }
  const double lowest = kZoomLevels.front() / kPerCent;
  const double highest = kZoomLevels.back() / kPerCent;
  return level < lowest ? lowest : (level > highest ? highest : level);
}

double zoomed_level(double level, ViewShortcut shortcut) {
  const int now = percent_of(level);
  switch (shortcut) {
    case ViewShortcut::zoom_in:
      // From 1.05, now is 105, so zooming in gives 1.1 and zooming out 1.0.
      for (const int step : kZoomLevels) {
        if (step > now) {
          return step / kPerCent;
        }
      }
      return kZoomLevels.back() / kPerCent;
    case ViewShortcut::zoom_out:
      for (auto step = kZoomLevels.rbegin(); step != kZoomLevels.rend(); ++step) {
        if (*step < now) {
          return *step / kPerCent;
        }
      }
      return kZoomLevels.front() / kPerCent;
    case ViewShortcut::zoom_reset:
      return 1.0;
    default:
      return bounded_zoom_level(level);
  }
}

std::string zoom_percent_text(double level) {
  return std::to_string(percent_of(level)) + "%";
}

std::string zoom_indication(double level) {
  return "Zoom " + zoom_percent_text(level);
}

}  // namespace nib
