#pragma once

#include "nib/core/window_definition.h"

namespace nib::win32 {

// The user's app colour scheme: dark when the "AppsUseLightTheme" setting of the personalisation
// key is 0, light otherwise (also when the setting is absent, as on older systems).
Theme system_theme();

}  // namespace nib::win32
