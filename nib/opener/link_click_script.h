#pragma once

#include <string_view>

namespace nib::opener {

// The opener service's page script (link_click_script.js, embedded when the library is built).
std::string_view link_click_script();

}  // namespace nib::opener
