#pragma once

#include <string>
#include <string_view>

#include "nib/text/catalogue.h"

namespace nib {

// The question asked when the page has hung for a while (PageAction::ask_whether_to_wait); its
// two answers are texts::Key::unresponsive_wait and texts::Key::unresponsive_reload.
inline std::string unresponsive_prompt_title(std::string_view product_name) {
  return texts::word(texts::Key::unresponsive_title, {{"product", product_name}});
}

}  // namespace nib
