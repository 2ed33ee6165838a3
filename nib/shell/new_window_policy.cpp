#include "nib/shell/new_window_policy.h"

#include <algorithm>
#include <cctype>

namespace nib {
namespace {

bool has_scheme(std::string_view url, std::string_view scheme_with_colon) {
  return url.size() >= scheme_with_colon.size() &&
         std::equal(scheme_with_colon.begin(), scheme_with_colon.end(), url.begin(),
                    [](char expected, char actual) {
                      return expected == std::tolower(static_cast<unsigned char>(actual));
                    });
}

}  // namespace

bool hand_new_window_to_system(std::string_view url) {
  return has_scheme(url, "http:") || has_scheme(url, "https:") || has_scheme(url, "mailto:") ||
         has_scheme(url, "tel:");
}

}  // namespace nib
