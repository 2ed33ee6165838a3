#include "nib/browsing/file_drop.h"

#include "nib/text/ascii_case.h"

namespace nib {

bool refuse_top_level_navigation(std::string_view address) {
  constexpr std::string_view kFileScheme = "file:";
  return equals_ignoring_ascii_case(address.substr(0, kFileScheme.size()), kFileScheme);
}

}  // namespace nib
