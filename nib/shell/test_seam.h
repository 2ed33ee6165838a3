#pragma once

#include <string_view>

namespace nib {

// Test builds (QM_TEST_SEAMS) let an end-to-end test force one start-up failure path by naming
// it in an environment variable; shipped builds contain no such code and this is always false.
#ifdef NIB_TEST_SEAMS
bool test_seam_forces(std::string_view failure_point);
#else
constexpr bool test_seam_forces(std::string_view /*failure_point*/) {
  return false;
}
#endif

}  // namespace nib
