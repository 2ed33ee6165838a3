#pragma once

#include <filesystem>

namespace nib::win32 {

// The running executable's own path (empty when the system cannot tell it).
std::filesystem::path module_path();

// The folder holding the running executable.
std::filesystem::path module_folder();

}  // namespace nib::win32
