// The base directories' sources on Windows: the shell's known folders, the system's folder for
// temporary files and the executable's path, all read as UTF-16 and handed on as UTF-8.
#include <windows.h>
// shlobj.h needs windows.h first.
#include <shlobj.h>

#include <string>
#include <utility>

#include "nib/shell/groups/path/base_directories.h"
#include "nib/win32/system/module_folder.h"
#include "nib/win32/system/utf16.h"

namespace nib::path {
namespace {

// Gives a pointer to the shell's constant, or null for a folder that has no identifier, which
// windows_folder() answers from temp_folder().
const KNOWNFOLDERID* known_folder_id(WindowsFolder folder) {
  switch (folder) {
    case WindowsFolder::profile:
      return &FOLDERID_Profile;
    case WindowsFolder::roaming_app_data:
      return &FOLDERID_RoamingAppData;
    case WindowsFolder::local_app_data:
      return &FOLDERID_LocalAppData;
    case WindowsFolder::desktop:
      return &FOLDERID_Desktop;
    case WindowsFolder::documents:
      return &FOLDERID_Documents;
    case WindowsFolder::downloads:
      return &FOLDERID_Downloads;
    case WindowsFolder::pictures:
      return &FOLDERID_Pictures;
    case WindowsFolder::videos:
      return &FOLDERID_Videos;
    case WindowsFolder::music:
      return &FOLDERID_Music;
    case WindowsFolder::public_folder:
      return &FOLDERID_Public;
    case WindowsFolder::templates:
      return &FOLDERID_Templates;
    case WindowsFolder::fonts:
      return &FOLDERID_Fonts;
    case WindowsFolder::temp:
      return nullptr;
  }
  // Reached only by a value outside the enumeration, which is then treated like `temp`.
  return nullptr;
}

std::optional<std::string> temp_folder() {
  std::wstring path(MAX_PATH + 1, L'\0');
  const DWORD length = GetTempPathW(static_cast<DWORD>(path.size()), path.data());
  // On success the length excludes the terminator. When the buffer is too small, the call returns
  // the size it needs instead, which exceeds the 261 characters offered here and is reported as no
  // folder.
  if (length == 0 || length > path.size()) {
    return std::nullopt;
  }
  // Cuts off the unused zeros, which would otherwise end up in the UTF-8 text.
  path.resize(length);
  return win32::to_utf8(path);
}

// The folder's current path; not created when it is missing, as on Linux.
std::optional<std::string> windows_folder(WindowsFolder folder) {
  const KNOWNFOLDERID* id = known_folder_id(folder);
  if (id == nullptr) {
    return temp_folder();
  }
  PWSTR path = nullptr;
  const HRESULT found = SHGetKnownFolderPath(*id, KF_FLAG_DEFAULT, nullptr, &path);
  std::optional<std::string> result;
  if (SUCCEEDED(found) && path != nullptr) {
    result = win32::to_utf8(path);
  }
  // The shell allocates the string and the caller must release it whether or not the call
  // succeeded; null is accepted. The text has been copied into `result` by now.
  CoTaskMemFree(path);
  return result;
}

std::string executable_path() {
  return win32::to_utf8(win32::module_path().wstring());
}

}  // namespace

// The environment and text file sources answer nothing here, so folders come from
// `windows_folder`, which asks the system at each call. The executable's path is read once, when
// this function runs.
DirectorySources process_directory_sources(std::string identifier) {
  return {
      .environment = [](std::string_view) -> std::optional<std::string> { return std::nullopt; },
      .read_text_file = [](std::string_view) -> std::optional<std::string> { return std::nullopt; },
      .windows_folder = windows_folder,
      .executable = executable_path(),
      .identifier = std::move(identifier),
  };
}

}  // namespace nib::path
