#pragma once

#include <cmath>
#include <string>
#include <string_view>

#include "nib/text/catalogue.h"

// The words of the download bar, in one place (in the shown language).
namespace nib::texts {

// "report.pdf — 42%"
inline std::string download_progress(std::string_view name, double fraction) {
  const long percent = std::lround(std::fmin(std::fmax(fraction, 0.0), 1.0) * 100.0);
  return word(Key::download_progress, {{"name", name}, {"percent", std::to_string(percent)}});
}

// "report.pdf — saved in Downloads"
inline std::string download_done(std::string_view name) {
  return word(Key::download_done, {{"name", name}});
}

// "report.pdf — download failed: <reason>"
inline std::string download_failed(std::string_view name, std::string_view reason) {
  return word(Key::download_failed, {{"name", name}, {"reason", reason}});
}

}  // namespace nib::texts
