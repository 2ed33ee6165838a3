/*
 * Reads the test seams' environment variables, in builds that define NIB_TEST_SEAMS; that macro's
 * value is also the name of the variable test_seam_forces() reads.
 */
#include "nib/shell/test_seam.h"

#ifdef NIB_TEST_SEAMS
#include <cstdlib>

namespace nib {

bool test_seam_forces(std::string_view failure_point) {
  const char* forced = std::getenv(NIB_TEST_SEAMS);  // NOLINT(concurrency-mt-unsafe)
  return forced != nullptr && failure_point == forced;
}

std::optional<std::string> test_seam_page_script() {
  // A variable set to nothing still yields a script, an empty one.
  const char* script = std::getenv(NIB_TEST_PAGE_SCRIPT);  // NOLINT(concurrency-mt-unsafe)
  if (script == nullptr) {
    return std::nullopt;
  }
  return std::string(script);
}

}  // namespace nib
#endif
