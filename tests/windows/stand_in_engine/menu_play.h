#pragma once

#include <functional>

#include "tests/windows/stand_in_engine/page.h"

namespace stand_in {

// Whether QM_STAND_IN_PLAY asks for the menu play.
bool menu_play_wanted();

// The page builds a window menu and listens for menu events; the play records the bar as the
// window shows it, presses accelerators with the keyboard state set, opens popup menus and
// chooses an item with the keys, then calls `finish`.
void play_menus(const Page& page, std::function<void()> finish);

}  // namespace stand_in
