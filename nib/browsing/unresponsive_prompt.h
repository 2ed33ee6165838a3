#pragma once

#include <string>
#include <string_view>

namespace nib {

// The question asked when the page has hung for a while (PageAction::ask_whether_to_wait), and
// its two answers.
inline std::string unresponsive_prompt_title(std::string_view product_name) {
  return std::string(product_name) + " is not responding";
}
inline constexpr std::string_view kUnresponsiveWaitLabel = "Wait";
inline constexpr std::string_view kUnresponsiveReloadLabel = "Reload";

}  // namespace nib
