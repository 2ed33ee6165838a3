/*
 * Chooses between a page's bare title and one led by its origin, comparing origins, so paths
 * within the application make no difference.
 */
#include "nib/shell/app_window_title.h"

#include "nib/shell/new_window_policy.h"

namespace nib {

std::string app_window_title(std::string_view page_title, std::string_view page_address,
                             std::string_view app_origin) {
  const auto origin = web_origin(page_address);
  if (!origin || origin == web_origin(app_origin)) {
    return std::string(page_title);
  }
  if (page_title.empty()) {
    return *origin;
  }
  return *origin + " - " + std::string(page_title);
}

}  // namespace nib
