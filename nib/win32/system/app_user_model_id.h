#pragma once

#include <string_view>

namespace nib::win32 {

// Names the process by the app's identifier as its AppUserModelID, before any window exists:
// Windows then attributes the program's windows, taskbar button and notifications to the app
// (and to its Start-menu shortcut, which the installers give the same ID), not to the
// executable's path.
void declare_app_user_model_id(std::string_view identifier);

}  // namespace nib::win32
