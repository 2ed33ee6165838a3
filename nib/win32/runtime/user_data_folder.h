#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

namespace nib::win32 {

// The web engine's per-user data folder: the local application-data known folder joined with the
// application identifier. An existing folder is used as it is; a missing one is created with its
// parents. Returns the folder, or the error text when it cannot be had.
std::variant<std::filesystem::path, std::string> prepare_user_data_folder(
    std::string_view identifier);

}  // namespace nib::win32
