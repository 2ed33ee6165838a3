#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nib {

// Test builds (NIB_TEST_SEAMS) let end-to-end tests reach paths a real start cannot show: force one
// start-up failure path by naming it in an environment variable, or add one more page script
// (after the services' own) to every page. Shipped builds contain no such code.
#ifdef NIB_TEST_SEAMS
bool test_seam_forces(std::string_view failure_point);
std::optional<std::string> test_seam_page_script();
#else
constexpr bool test_seam_forces(std::string_view /*failure_point*/) {
  return false;
}
inline std::optional<std::string> test_seam_page_script() {
  return std::nullopt;
}
#endif

}  // namespace nib
