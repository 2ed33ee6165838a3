#include "nib/browsing/file_drop.h"

#include <cctype>

namespace nib {

bool refuse_top_level_navigation(std::string_view address) {
  constexpr std::string_view kFileScheme = "file:";
  if (address.size() < kFileScheme.size()) {
    return false;
  }
  for (std::size_t i = 0; i < kFileScheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(address[i])) != kFileScheme[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace nib
