// Where the program's logs go on Windows: %LOCALAPPDATA%\<identifier>\logs.
#include <windows.h>
// shlobj.h needs windows.h first.
#include <shlobj.h>

#include "nib/shell/fatal.h"
#include "nib/win32/system/utf16.h"

namespace nib {

std::optional<std::filesystem::path> platform_log_folder(std::string_view identifier) {
  PWSTR local_app_data = nullptr;
  if (FAILED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &local_app_data))) {
    CoTaskMemFree(local_app_data);
    return std::nullopt;
  }
  std::filesystem::path folder(local_app_data);
  CoTaskMemFree(local_app_data);
  return folder / win32::to_utf16(identifier) / L"logs";
}

}  // namespace nib
