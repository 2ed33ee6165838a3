/*
 * Resolves a directory name such as "cache" or "appLog" to an absolute path, or to nothing when
 * the system gives no usable base. The flavour selects either a table of Windows known folders or
 * the XDG rules, which combine environment variables, fallbacks under HOME and the user-dirs.dirs
 * file. Environment, files and known folders are reached only through DirectorySources, so the
 * rules themselves do not touch the system. process_directory_sources() supplies the real
 * callbacks on non-Windows builds.
 */
#include "nib/shell/groups/path/base_directories.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "nib/shell/groups/path/path_lexical.h"
#include "nib/text/utf8_path.h"

namespace nib::path {
namespace {

// The user directories and their user-dirs.dirs variables; `desktop` falls back to ~/Desktop as
// the XDG user-directories rules have it.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kUserDirectories{{
    {"desktop", "XDG_DESKTOP_DIR"},
    {"document", "XDG_DOCUMENTS_DIR"},
    {"download", "XDG_DOWNLOAD_DIR"},
    {"picture", "XDG_PICTURES_DIR"},
    {"video", "XDG_VIDEOS_DIR"},
    {"audio", "XDG_MUSIC_DIR"},
    {"public", "XDG_PUBLICSHARE_DIR"},
    {"template", "XDG_TEMPLATES_DIR"},
}};

// The names that are not user directories. A name used by base_directory() must also be listed
// here or above, or is_base_directory_name() denies it.
constexpr std::array<std::string_view, 15> kOtherDirectories{
    "home",       "cache",    "config",    "data",    "localData",    "runtime",  "temp",   "font",
    "executable", "resource", "appConfig", "appData", "appLocalData", "appCache", "appLog",
};

// Unset and relative values both count as absent, so callers need only one fallback path. This
// applies to HOME as well.
std::optional<std::string> absolute_variable(const DirectorySources& sources,
                                             std::string_view name) {
  auto value = sources.environment(name);
  if (!value || !is_absolute(*value, PathFlavour::posix)) {
    return std::nullopt;  // XDG asks for relative values to be ignored
  }
  return normalize(*value, PathFlavour::posix);
}

std::optional<std::string> under_home(const DirectorySources& sources, std::string_view relative) {
  auto home = absolute_variable(sources, "HOME");
  if (!home) {
    return std::nullopt;
  }
  const std::string parts[] = {*home, std::string(relative)};
  return join(parts, PathFlavour::posix);
}

// With XDG_CACHE_HOME unset and HOME=/home/u, the fallback ".cache" gives /home/u/.cache. Without
// a usable HOME either, there is no answer.
std::optional<std::string> xdg_base(const DirectorySources& sources, std::string_view variable,
                                    std::string_view fallback) {
  if (auto value = absolute_variable(sources, variable)) {
    return value;
  }
  return under_home(sources, fallback);
}

// Passes a missing base through, so calls can be nested without a check between them.
std::optional<std::string> child(std::optional<std::string> base, std::string_view name) {
  if (!base) {
    return std::nullopt;
  }
  const std::string parts[] = {*base, std::string(name)};
  return join(parts, PathFlavour::posix);
}

std::optional<std::string> user_directory(const DirectorySources& sources, std::string_view name,
                                          std::string_view variable) {
  // HOME is required even if the file holds an absolute path, because entries may be written
  // relative to it.
  auto home = absolute_variable(sources, "HOME");
  if (!home) {
    return std::nullopt;
  }
  auto config = xdg_base(sources, "XDG_CONFIG_HOME", ".config");
  if (config) {
    // An unreadable file and a file without a usable entry are treated alike: both go on to the
    // desktop fallback.
    if (auto text = sources.read_text_file(*config + "/user-dirs.dirs")) {
      if (auto entry = user_dir_entry(*text, variable, *home)) {
        return entry;
      }
    }
  }
  if (name == "desktop") {
    return child(home, "Desktop");
  }
  return std::nullopt;
}

// The folder of each Windows base directory, and what is joined to it.
struct WindowsDirectory {
  std::string_view name;
  WindowsFolder folder;
  // Whether the application's identifier is joined after the folder, which keeps one application's
  // files apart from another's.
  bool with_identifier;
  std::string_view below;  // joined after the identifier, when not empty
};

// `runtime` and `executable` have no Windows folder; `resource` is the executable's own.
constexpr std::array<WindowsDirectory, 20> kWindowsDirectories{{
    {"home", WindowsFolder::profile, false, ""},
    {"cache", WindowsFolder::local_app_data, false, ""},
    {"config", WindowsFolder::roaming_app_data, false, ""},
    {"data", WindowsFolder::roaming_app_data, false, ""},
    {"localData", WindowsFolder::local_app_data, false, ""},
    {"temp", WindowsFolder::temp, false, ""},
    {"font", WindowsFolder::fonts, false, ""},
    {"desktop", WindowsFolder::desktop, false, ""},
    {"document", WindowsFolder::documents, false, ""},
    {"download", WindowsFolder::downloads, false, ""},
    {"picture", WindowsFolder::pictures, false, ""},
    {"video", WindowsFolder::videos, false, ""},
    {"audio", WindowsFolder::music, false, ""},
    {"public", WindowsFolder::public_folder, false, ""},
    {"template", WindowsFolder::templates, false, ""},
    {"appConfig", WindowsFolder::roaming_app_data, true, ""},
    {"appData", WindowsFolder::roaming_app_data, true, ""},
    {"appLocalData", WindowsFolder::local_app_data, true, ""},
    {"appCache", WindowsFolder::local_app_data, true, ""},
    {"appLog", WindowsFolder::local_app_data, true, "logs"},
}};

// A known folder, with the identifier and what lies below it joined on Windows's terms.
std::optional<std::string> windows_base_directory(std::string_view name,
                                                  const DirectorySources& sources) {
  // Comes from the executable's path rather than a known folder, so it has no row in the table.
  if (name == "resource") {
    return dirname(sources.executable, PathFlavour::windows);
  }
  for (const WindowsDirectory& directory : kWindowsDirectories) {
    if (directory.name != name) {
      continue;
    }
    auto base = sources.windows_folder(directory.folder);
    if (!base || !is_absolute(*base, PathFlavour::windows)) {
      return std::nullopt;
    }
    // For "appLog" the parts are the local application data folder, the identifier and "logs"; for
    // "home" they are the profile folder and an empty part.
    std::vector<std::string> parts{*std::move(base)};
    if (directory.with_identifier) {
      parts.push_back(sources.identifier);
    }
    parts.emplace_back(directory.below);
    return join(parts, PathFlavour::windows);  // an empty part is skipped
  }
  return std::nullopt;
}

}  // namespace

// Tells only that the name is known, not that it resolves: "runtime" passes here but has no
// directory with the Windows flavour.
bool is_base_directory_name(std::string_view name) {
  for (const auto& [user_name, variable] : kUserDirectories) {
    if (user_name == name) {
      return true;
    }
  }
  for (std::string_view other : kOtherDirectories) {
    if (other == name) {
      return true;
    }
  }
  return false;
}

// Reads lines of the exact form VARIABLE="value" and skips others, including lines with leading
// blanks. A later line that is unusable does not discard an earlier good one.
std::optional<std::string> user_dir_entry(std::string_view text, std::string_view variable,
                                          std::string_view home) {
  std::optional<std::string> found;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      // The last line may lack a newline; `start` then becomes size + 1 and the loop ends.
      end = text.size();
    }
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // starts_with() comes first so that substr() cannot be called past the end of the line. The
    // length test demands two separate quotes: for a 3-letter variable, ABC=" has 5 characters and
    // passes the other tests with one quote counted twice, while ABC="" has the needed 6.
    if (!line.starts_with(variable) || line.substr(variable.size()).substr(0, 2) != "=\"" ||
        !line.ends_with('"') || line.size() < variable.size() + 3) {
      continue;
    }
    std::string_view value = line.substr(variable.size() + 2);
    value.remove_suffix(1);
    std::string path;
    // With home /home/u, "$HOME/Music" becomes /home/u/Music; 5 is the length of "$HOME".
    if (value.starts_with("$HOME")) {
      path = std::string(home) + std::string(value.substr(5));
    } else {
      path = std::string(value);
    }
    // Relative values and values with a quote inside are skipped, as no shell unescaping is done
    // here.
    if (!is_absolute(path, PathFlavour::posix) || path.find('"') != std::string::npos) {
      continue;
    }
    found =
        normalize(path, PathFlavour::posix);  // the last line for a variable wins, as in a shell
  }
  return found;
}

std::optional<std::string> base_directory(std::string_view name, const DirectorySources& sources,
                                          PathFlavour flavour) {
  if (flavour == PathFlavour::windows) {
    return windows_base_directory(name, sources);
  }
  // User directories are looked up first, since they come from the user-dirs file and not from an
  // XDG base variable.
  for (const auto& [user_name, variable] : kUserDirectories) {
    if (user_name == name) {
      return user_directory(sources, name, variable);
    }
  }
  const std::string& id = sources.identifier;
  if (name == "home") return absolute_variable(sources, "HOME");
  if (name == "cache") return xdg_base(sources, "XDG_CACHE_HOME", ".cache");
  if (name == "config") return xdg_base(sources, "XDG_CONFIG_HOME", ".config");
  // The two names differ only with the Windows flavour, where they mean the roaming and the local
  // folder.
  if (name == "data" || name == "localData") {
    return xdg_base(sources, "XDG_DATA_HOME", ".local/share");
  }
  if (name == "runtime") return absolute_variable(sources, "XDG_RUNTIME_DIR");
  // Needs no HOME: without a usable TMPDIR the answer is /tmp.
  if (name == "temp") {
    auto temp = absolute_variable(sources, "TMPDIR");
    return temp ? temp : std::optional<std::string>("/tmp");
  }
  if (name == "font") return child(xdg_base(sources, "XDG_DATA_HOME", ".local/share"), "fonts");
  if (name == "executable") return xdg_base(sources, "XDG_BIN_HOME", ".local/bin");
  if (name == "resource") return dirname(sources.executable, PathFlavour::posix);
  if (name == "appConfig") return child(xdg_base(sources, "XDG_CONFIG_HOME", ".config"), id);
  if (name == "appData" || name == "appLocalData") {
    return child(xdg_base(sources, "XDG_DATA_HOME", ".local/share"), id);
  }
  if (name == "appCache") return child(xdg_base(sources, "XDG_CACHE_HOME", ".cache"), id);
  if (name == "appLog") {
    // Logs lie inside the application's data directory: with HOME=/home/u, no XDG_DATA_HOME and
    // the identifier app.demo, this is /home/u/.local/share/app.demo/logs.
    return child(child(xdg_base(sources, "XDG_DATA_HOME", ".local/share"), id), "logs");
  }
  return std::nullopt;
}

#ifndef _WIN32
DirectorySources process_directory_sources(std::string identifier) {
  std::error_code error;
  // The overload with an error code does not throw; if the link cannot be read, `executable` is
  // empty.
  std::string executable = std::filesystem::read_symlink("/proc/self/exe", error).string();
  return {
      .environment = [](std::string_view variable) -> std::optional<std::string> {
        // A string_view need not end in a null character, which getenv() requires, hence the copy.
        // A variable set to nothing gives an empty string here, and absolute_variable() then drops
        // it.
        const char* value = std::getenv(std::string(variable).c_str());
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
      },
      .read_text_file = [](std::string_view path) -> std::optional<std::string> {
        std::ifstream file{path_from_utf8(path)};
        if (!file) {
          return std::nullopt;
        }
        std::ostringstream text;
        // An empty file still gives an empty string, not nullopt, because only the failure to open
        // is tested.
        text << file.rdbuf();
        return text.str();
      },
      .windows_folder = [](WindowsFolder) -> std::optional<std::string> { return std::nullopt; },
      .executable = std::move(executable),
      .identifier = std::move(identifier),
  };
}

#endif

}  // namespace nib::path
