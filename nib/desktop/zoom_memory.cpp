/*
 * Keeps the zoom level as a factor in memory and as a whole percentage on disk. The constructor
 * loads it through the strict parser, and `set` clamps each new level and writes only when the
 * rounded percentage differs.
 */
#include "nib/desktop/zoom_memory.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <system_error>
#include <utility>

#include "nib/desktop/window_state_file.h"

namespace nib {
namespace {

constexpr std::string_view kZoomHeader = "nib-zoom 1\npercent=";
constexpr int kLowestPercent = 25;
constexpr int kHighestPercent = 500;
constexpr double kZoomPerCent = 100.0;
constexpr std::size_t kMaxZoomFileSize = 64;

// NaN, infinities, zero and negatives become 1.0 instead of being clamped; 0.1 becomes 0.25 and
// 9.0 becomes 5.0.
double within_range(double level) {
  if (!std::isfinite(level) || level <= 0.0) {
    return 1.0;
  }
  return std::fmin(std::fmax(level, kLowestPercent / kZoomPerCent), kHighestPercent / kZoomPerCent);
}

}  // namespace

std::string format_zoom_level(double level) {
  // Rounding matters: 1.15 * 100 falls just below 115 in binary, and truncation would store 114.
  return std::string(kZoomHeader) +
         std::to_string(std::lround(within_range(level) * kZoomPerCent)) + "\n";
}

std::optional<double> parse_zoom_level(std::string_view text) {
  if (!text.starts_with(kZoomHeader) || !text.ends_with('\n')) {
    return std::nullopt;
  }
  // The header doesn't end in a line break, so passing both checks means at least one more byte
  // and the subtraction can't wrap.
  const std::string_view digits =
      text.substr(kZoomHeader.size(), text.size() - kZoomHeader.size() - 1);
  int percent = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), percent);
  // Comparing `end` rejects trailing bytes, as in "125x".
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
      percent < kLowestPercent || percent > kHighestPercent) {
    return std::nullopt;
  }
  return percent / kZoomPerCent;
}

ZoomMemory::ZoomMemory(std::optional<std::filesystem::path> file) : file_(std::move(file)) {
  if (!file_) {
    return;
  }
  std::ifstream in(*file_, std::ios::binary);
  std::string text(kMaxZoomFileSize + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A short read sets the stream's fail state, so gcount gives the real length; a missing file
  // yields empty text and thus 1.0.
  text.resize(in ? text.size() : static_cast<std::size_t>(in.gcount()));
  level_ = parse_zoom_level(text).value_or(1.0);
}

void ZoomMemory::set(double level) {
  const double kept = within_range(level);
  // Going from 1.25 to 1.251 updates the level but writes nothing, both being 125 in the file.
  if (std::lround(kept * kZoomPerCent) == std::lround(level_ * kZoomPerCent)) {
    level_ = kept;
    return;
  }
  level_ = kept;
  if (file_) {
    write_file_atomically(*file_,
                          format_zoom_level(level_));  // a failed write keeps the run's level
  }
}

}  // namespace nib
