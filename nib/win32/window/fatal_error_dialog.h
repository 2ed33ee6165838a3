#pragma once

#include <string_view>

namespace nib::win32 {

// Tells the user, in a task dialog titled with the product's name, the fatal error that is about
// to end the program; returns when the dialog is closed.
void show_fatal_error_dialog(std::string_view product_name, std::string_view message);

}  // namespace nib::win32
