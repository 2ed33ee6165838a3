#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "nib/shell/groups/path/path_lexical.h"

namespace nib::path {

// The Windows folders the base directories are made of: known folders of the shell, and the
// system's folder for temporary files.
enum class WindowsFolder {
  profile,
  roaming_app_data,
  local_app_data,
  desktop,
  documents,
  downloads,
  pictures,
  videos,
  music,
  public_folder,
  templates,
  fonts,
  temp,
};

// What the named base directories are made of on this system. Linux: the environment, the
// contents of the user-directories file ($XDG_CONFIG_HOME/user-dirs.dirs, when there is one).
// Windows: the known folders. Both: the executable's own path. Tests pass their own.
struct DirectorySources {
  std::function<std::optional<std::string>(std::string_view)> environment;
  std::function<std::optional<std::string>(std::string_view path)> read_text_file;
  std::function<std::optional<std::string>(WindowsFolder)> windows_folder;
  std::string executable;  // absolute
  std::string identifier;  // the application identifier, e.g. "com.quillmere.app"
};

// The sources of the running process. Defined here for Linux and by the Windows backend
// (nib/win32/system/known_folders.cpp) for Windows.
DirectorySources process_directory_sources(std::string identifier);

// Whether `name` is one of the base directory names a page may ask for.
bool is_base_directory_name(std::string_view name);

// The absolute path of a named base directory; nothing when this system has no such directory.
// `name` must be a base directory name.
//  - posix: the XDG base and user directories (none without XDG_RUNTIME_DIR, for a user
//    directory that user-dirs.dirs does not name, or without HOME);
//  - windows: the known folders (none for `runtime` and `executable`, which Windows lacks).
std::optional<std::string> base_directory(std::string_view name, const DirectorySources& sources,
                                          PathFlavour flavour = kNativeFlavour);

// The value of one XDG_<NAME>_DIR line of a user-dirs.dirs text, with "$HOME" expanded; nothing
// when the line is absent, malformed or names a relative path.
std::optional<std::string> user_dir_entry(std::string_view text, std::string_view variable,
                                          std::string_view home);

}  // namespace nib::path
