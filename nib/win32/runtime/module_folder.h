#pragma once

#include <filesystem>

namespace nib::win32 {

// The folder holding the running executable.
std::filesystem::path module_folder();

}  // namespace nib::win32
