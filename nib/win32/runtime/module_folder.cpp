/*
 * Finds the running executable's folder by asking for its full path with a buffer that doubles
 * until the path fits.
 */
#include "nib/win32/runtime/module_folder.h"

#include <windows.h>

#include <string>

namespace nib::win32 {

std::filesystem::path module_folder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) {
      return {};
    }
    // A truncated path reports a length equal to the buffer size, so only a smaller one is
    // complete.
    if (length < path.size()) {
      path.resize(length);
      return std::filesystem::path(path).parent_path();
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace nib::win32
