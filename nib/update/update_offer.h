#pragma once

#include <string>
#include <string_view>

namespace nib::update {

// The bar shown when a verified installer is ready: "<product> <version> is ready" in the shown
// language, with the buttons "Restart now" and "Later" (texts::Key::update_restart_now,
// texts::Key::update_later).
std::string ready_bar_text(std::string_view product_name, std::string_view version);

// What the user answered on the bar.
enum class BarAnswer { none, restart_now, later };

// What is done with a ready update as the program ends.
enum class ApplyAtExit {
  nothing,              // no update ready, or the program did not end by its window closing
  install,              // install it; the user quit, so nothing is started afterwards
  install_and_restart,  // install it and start the new version where the user was
};

// "Restart now" closes the window as the user would (the page may keep it open; then nothing
// ends and nothing is applied), then installs and starts the new version. "Later", or no answer,
// installs it when the user quits. A program ended any other way (a fatal error) applies
// nothing: the next run looks at the feed afresh.
ApplyAtExit apply_at_exit(bool update_ready, BarAnswer answer, bool window_closed);

}  // namespace nib::update
