#pragma once

#include <windows.h>

#include "nib/core/window_definition.h"

namespace nib::win32 {

// Draws the window's title bar and frame dark for the dark theme, light otherwise. The system
// call is looked up at run time and the attribute differs between Windows 10 builds; where
// neither is known (older systems) the frame stays as the system draws it.
void apply_title_bar_theme(HWND window, Theme theme);

}  // namespace nib::win32
