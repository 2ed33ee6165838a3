/*
 * Words the bar for a ready update and maps its answer to the step at exit, keeping no state.
 */
#include "nib/update/update_offer.h"

#include "nib/text/catalogue.h"

namespace nib::update {

std::string ready_bar_text(std::string_view product_name, std::string_view version) {
  return texts::word(texts::Key::update_ready, {{"product", product_name}, {"version", version}});
}

ApplyAtExit apply_at_exit(bool update_ready, BarAnswer answer, bool window_closed) {
  // The answer counts only past this test: `restart_now` without a closed window gives `nothing`.
  if (!update_ready || !window_closed) {
    return ApplyAtExit::nothing;
  }
  return answer == BarAnswer::restart_now ? ApplyAtExit::install_and_restart : ApplyAtExit::install;
}

}  // namespace nib::update
