#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nib::path {

// What the named base directories are made of on this system: the environment, the contents of
// the user-directories file ($XDG_CONFIG_HOME/user-dirs.dirs, when there is one) and the
// executable's own path. Tests pass their own.
struct DirectorySources {
  std::function<std::optional<std::string>(std::string_view)> environment;
  std::function<std::optional<std::string>(std::string_view path)> read_text_file;
  std::string executable;  // absolute
  std::string identifier;  // the application identifier, e.g. "com.quillmere.app"
};

// The sources of the running process.
DirectorySources process_directory_sources(std::string identifier);

// Whether `name` is one of the base directory names a page may ask for.
bool is_base_directory_name(std::string_view name);

// The absolute path of a named base directory, following the XDG base and user directories;
// nothing when this system has no such directory (no XDG_RUNTIME_DIR, a user directory that
// user-dirs.dirs does not name, no HOME). `name` must be a base directory name.
std::optional<std::string> base_directory(std::string_view name, const DirectorySources& sources);

// The value of one XDG_<NAME>_DIR line of a user-dirs.dirs text, with "$HOME" expanded; nothing
// when the line is absent, malformed or names a relative path.
std::optional<std::string> user_dir_entry(std::string_view text, std::string_view variable,
                                          std::string_view home);

}  // namespace nib::path
