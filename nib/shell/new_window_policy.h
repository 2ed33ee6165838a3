#pragma once

#include <string_view>

namespace nib {

// A page asked for a new window (a link with target "_blank", window.open). The application
// opens no window of its own for it: addresses whose scheme is one of the system schemes (http,
// https, mailto and tel; nib/web_constants.cmake), in any letter case, go to the system's default
// handler, every other address is dropped.
bool hand_new_window_to_system(std::string_view url);

}  // namespace nib
