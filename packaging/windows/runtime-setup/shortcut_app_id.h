#pragma once

#include <string>

namespace quillmere::runtime_setup {

// Gives the shortcut (.lnk) at `shortcut` the AppUserModelID `app_id`
// (System.AppUserModel.ID), the one the program gives its own process, so that Windows
// attributes the running program and its notifications to that shortcut's app. An empty result
// when done; otherwise what failed, with the system's error code.
std::wstring set_shortcut_app_id(const std::wstring& shortcut, const std::wstring& app_id);

}  // namespace quillmere::runtime_setup
