#pragma once

#include <functional>

namespace stand_in {

// The program's notification-area icon (nib/win32/window/tray_icon.h), as the shell and the user
// use it. Records "tray-icon" present or absent: whether the shell still has the program's icon.
void probe_tray_icon();
// Takes the icon off the shell, as a taskbar that restarts forgets it.
void drop_tray_icon();
// Broadcasts the taskbar's TaskbarCreated to every top-level window.
void announce_taskbar();
// A click on the icon.
void click_tray_icon();
// Opens the icon's menu; `later` then records its items ("tray-item") and chooses the
// `item`th (from 1) with the keys.
void choose_in_tray_menu(int item,
                         const std::function<void(unsigned, std::function<void()>)>& later);
// Records the values of the user's Run key ("run-value": name=command).
void record_run_values();

}  // namespace stand_in
