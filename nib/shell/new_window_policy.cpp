#include "nib/shell/new_window_policy.h"

#include <algorithm>

#include "nib/shell/web_constants.h"
#include "nib/text/url_scheme.h"

namespace nib {

bool hand_new_window_to_system(std::string_view url) {
  const auto scheme = lowercase_scheme(url);
  return scheme && std::find(web::kSystemSchemes.begin(), web::kSystemSchemes.end(), *scheme) !=
                       web::kSystemSchemes.end();
}

}  // namespace nib
