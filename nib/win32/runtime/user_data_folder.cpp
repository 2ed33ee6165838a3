/*
 * Works out the web engine's data folder for one application identifier and makes sure it exists.
 * The system names the per-user base folder, the identifier is appended, and the folder is created
 * if it isn't there yet. Failures come back as text in the variant's other alternative.
 */
#include "nib/win32/runtime/user_data_folder.h"

#include <windows.h>
// shlobj.h needs windows.h first.
#include <shlobj.h>

#include <system_error>

#include "nib/shell/texts.h"
#include "nib/win32/system/system_error.h"
#include "nib/win32/system/utf16.h"

namespace nib::win32 {

std::variant<std::filesystem::path, std::string> prepare_user_data_folder(
    std::string_view identifier) {
  PWSTR local_app_data = nullptr;
  const HRESULT found =
      SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &local_app_data);
  if (FAILED(found)) {
    // The shell asks callers to free this pointer whether or not the call succeeded; CoTaskMemFree
    // accepts null.
    CoTaskMemFree(local_app_data);
    return "the local application-data folder is unknown: " + hresult_text(found);
  }
  // The path object copies the text, so the shell's buffer can be freed right after.
  const std::filesystem::path folder = std::filesystem::path(local_app_data) / to_utf16(identifier);
  CoTaskMemFree(local_app_data);

  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return folder;
  }
  // Missing, unreadable, or something other than a folder: create it, which fails for the last.
  std::error_code error;
  // The error_code overload reports file system failures through `error` instead of throwing.
  std::filesystem::create_directories(folder, error);
  if (error) {
    return texts::data_folder_not_created(to_utf8(folder.wstring()), error.message());
  }
  return folder;
}

}  // namespace nib::win32
