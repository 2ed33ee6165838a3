/*
 * Asks the system for the executable's path, with a buffer that grows until the path fits.
 */
#include "nib/win32/system/module_folder.h"

#include <windows.h>

#include <string>

namespace nib::win32 {

std::filesystem::path module_path() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) {
      return {};
    }
    // A length equal to the buffer size means the path was cut off, so 260 characters become 520
    // and so on.
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::filesystem::path module_folder() {
  return module_path().parent_path();
}

}  // namespace nib::win32
