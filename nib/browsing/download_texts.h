#pragma once

#include <cmath>
#include <string>
#include <string_view>

// The words of the download bar, in one place.
namespace nib::texts {

inline constexpr std::string_view kDownloadStarting = "Starting download\u2026";
inline constexpr std::string_view kCancel = "Cancel";
inline constexpr std::string_view kShowInFolder = "Show in folder";

// "report.pdf — 42%"
inline std::string download_progress(std::string_view name, double fraction) {
  const long percent = std::lround(std::fmin(std::fmax(fraction, 0.0), 1.0) * 100.0);
  return std::string(name) + " \u2014 " + std::to_string(percent) + "%";
}

// "report.pdf — saved in Downloads"
inline std::string download_done(std::string_view name) {
  return std::string(name) + " \u2014 saved in Downloads";
}

// "report.pdf — download failed: <reason>"
inline std::string download_failed(std::string_view name, std::string_view reason) {
  return std::string(name) + " \u2014 download failed: " + std::string(reason);
}

}  // namespace nib::texts
