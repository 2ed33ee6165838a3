/*
 * Builds the ready bar's text and decides, from the values passed in alone, what becomes of a
 * ready update when the program ends.
 */
#include "nib/update/update_offer.h"

namespace nib::update {

std::string ready_bar_text(std::string_view product_name, std::string_view version) {
  return std::string(product_name) + " " + std::string(version) + " is ready";
}

ApplyAtExit apply_at_exit(bool update_ready, BarAnswer answer, bool window_closed) {
  if (!update_ready || !window_closed) {
    return ApplyAtExit::nothing;
  }
  return answer == BarAnswer::restart_now ? ApplyAtExit::install_and_restart : ApplyAtExit::install;
}

}  // namespace nib::update
