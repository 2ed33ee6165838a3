/*
 * Turns the build's QM_ macros into a DesktopFeatures value; in builds with NIB_TEST_SEAMS the
 * environment variable is then laid over it. desktop_features() cuts the variable at its commas
 * and hands the pieces to apply_test_setting() from left to right, so a later setting wins over an
 * earlier one. Nothing is cached: another call reads the variable again.
 */
#include "src/desktop_features.h"

#include <cctype>
#include <string_view>

#ifdef NIB_TEST_SEAMS
#include <cstdlib>
#endif

namespace quillmere {
namespace {

#ifdef NIB_TEST_SEAMS
bool plain_scheme(std::string_view scheme) {
  // The cast matters: the <cctype> functions are undefined for a negative char.
  if (scheme.empty() || std::isalpha(static_cast<unsigned char>(scheme[0])) == 0) {
    return false;
  }
  for (const char c : scheme) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '+' && c != '-' && c != '.') {
      return false;
    }
  }
  return true;
}

// A key without '=' has an empty value, which switches a boolean off or clears the scheme. An
// unknown key or an ill-formed scheme changes nothing.
void apply_test_setting(DesktopFeatures& features, std::string_view setting) {
  const std::size_t equals = setting.find('=');
  const std::string_view key = setting.substr(0, equals);
  const std::string_view value =
      equals == std::string_view::npos ? std::string_view() : setting.substr(equals + 1);
  if (key == "single-instance") {
    features.single_instance = value == "1";
  } else if (key == "remember-window") {
    features.remember_window = value == "1";
  } else if (key == "zoom") {
    features.zoom = value == "1";
  } else if (key == "badge") {
    features.badge = value == "1";
  } else if (key == "run-in-background") {
    features.run_in_background = value == "1";
  } else if (key == "deep-link-scheme" && (value.empty() || plain_scheme(value))) {
    features.deep_link_scheme = value;
  }
}
#endif

}  // namespace

DesktopFeatures desktop_features() {
  DesktopFeatures features{
      .single_instance = QM_SINGLE_INSTANCE != 0,
      .remember_window = QM_REMEMBER_WINDOW != 0,
      .deep_link_scheme = QM_DEEP_LINK_SCHEME,
      .zoom = QM_ZOOM != 0,
      .badge = QM_BADGE != 0,
      .run_in_background = QM_RUN_IN_BACKGROUND != 0,
  };
#ifdef NIB_TEST_SEAMS
  const char* settings = std::getenv("QUILLMERE_TEST_DESKTOP");  // NOLINT(concurrency-mt-unsafe)
  std::string_view rest = settings != nullptr ? settings : "";
  while (!rest.empty()) {
    // For "zoom=1,badge=0" the comma is at 6: "zoom=1" is applied and "badge=0" remains; the next
    // pass finds no comma and empties `rest`.
    const std::size_t comma = rest.find(',');
    apply_test_setting(features, rest.substr(0, comma));
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
#endif
  return features;
}

}  // namespace quillmere
