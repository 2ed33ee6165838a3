#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nib {

// The name of the page zoom's file in the application's data folder.
inline constexpr std::string_view kZoomFileName = "page-zoom";

// The file's text: a first line naming the format, then the level in per cent.
//   nib-zoom 1
//   percent=125
std::string format_zoom_level(double level);

// The level (a factor, 1.0 being 100 %) a file's text holds, or nothing when the text is not
// exactly that format or the level is outside 25 % to 500 %: such a file is ignored and
// replaced at the next change.
std::optional<double> parse_zoom_level(std::string_view text);

// The application's page zoom, one level for all its windows, kept across runs: read once from
// `file` at start (1.0 without a file or with a malformed one) and written, atomically, whenever
// it changes. Without a file (no data folder) the level is kept for this run only.
class ZoomMemory {
 public:
  explicit ZoomMemory(std::optional<std::filesystem::path> file);

  double level() const { return level_; }
  // The user zoomed a window to `level`; it is kept, within 25 % to 500 %.
  void set(double level);

 private:
  std::optional<std::filesystem::path> file_;
  double level_ = 1.0;
};

}  // namespace nib
