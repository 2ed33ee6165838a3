/*
 * Runs the path commands by name with JSON arguments through PathCommands::handle and compares the
 * JSON result or the exact error text. The fixture holds a Sources object that a test may edit;
 * call() builds a new command group from it each time, so an edit takes effect at the next call.
 * Tests of results go through value(), which also reports an unexpected error, while tests of
 * failures use call() directly.
 */
#include "nib/shell/groups/path/path_commands.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "nib/shell/groups/path/path_lexical.h"

namespace nib {
namespace {

using nlohmann::json;

struct Sources {
  // The transparent comparator std::less<> lets find() take the string_view key below; with the
  // default one the lookup would not compile.
  std::map<std::string, std::string, std::less<>> environment{
      {"HOME", "/home/ann"}, {"XDG_RUNTIME_DIR", "/run/user/1000"}};
  // The text of user-dirs.dirs; nullopt means the file cannot be read, which is why "download" is
  // unavailable in the Errors test.
  std::optional<std::string> user_dirs = std::nullopt;

  // The lambdas hold copies of the fields, so the returned sources may outlive this object and do
  // not see later edits.
  path::DirectorySources make() const {
    return {
        .environment = [env = environment](std::string_view name) -> std::optional<std::string> {
          auto it = env.find(name);
          return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
        },
        .read_text_file = [dirs = user_dirs](std::string_view path) -> std::optional<std::string> {
          // Answers for this one path, so the XDG test also proves that the file is looked up
          // under $HOME/.config.
          return path == "/home/ann/.config/user-dirs.dirs" ? dirs : std::nullopt;
        },
        .windows_folder = [](path::WindowsFolder) { return std::optional<std::string>(); },
        .executable = "/opt/quillmere/bin/quillmere",
        .identifier = "com.quillmere.app",
    };
  }
};

class PathCommandsTest : public ::testing::Test {
 protected:
  CommandResult call(std::string_view command, const json& args) {
    PathCommands group(sources.make(), [] { return std::string("/work/dir"); });
    return group.handle(command, args, CallContext{"main", "main", {}});
  }
  json value(std::string_view command, const json& args) {
    const CommandResult result = call(command, args);
    EXPECT_TRUE(result.ok()) << command << " " << args.dump() << ": " << result.error();
    // A failed command yields null JSON, so the test goes on without reading a value that is
    // absent.
    return result.ok() ? result.value() : json();
  }

  Sources sources;
};

TEST_F(PathCommandsTest, LexicalCommands) {
  // Empty parts are skipped and a leading slash in a later part does not restart the path: a, /b
  // and ../c/ give a/b/../c/, then a/c. In resolve below, /etc does restart it.
  EXPECT_EQ(value("join", {{"paths", {"a", "", "/b", "../c/"}}}), "a/c");
  EXPECT_EQ(value("join", {{"paths", {"/", "a.d", ".hidden"}}}), "/a.d/.hidden");
  EXPECT_EQ(value("join", {{"paths", json::array()}}), ".");
  EXPECT_EQ(value("resolve", {{"paths", {"x", "../y"}}}), "/work/dir/y");
  EXPECT_EQ(value("resolve", {{"paths", {"x", "/etc", "z/"}}}), "/etc/z");
  EXPECT_EQ(value("resolve", {{"paths", json::array()}}), "/work/dir");
  EXPECT_EQ(value("normalize", {{"path", "a/./b/../c"}}), "a/c");
  EXPECT_EQ(value("dirname", {{"path", "/a/b"}}), "/a");
  EXPECT_EQ(value("basename", {{"path", "/a/b.png"}, {"ext", ".png"}}), "b");
  EXPECT_EQ(value("extname", {{"path", "/a/b.png"}}), "png");
  EXPECT_EQ(value("is_absolute", {{"path", "/a"}}), true);
  EXPECT_EQ(value("is_absolute", {{"path", "a/b"}}), false);
  EXPECT_EQ(value("is_absolute", {{"path", ""}}), false);
}

TEST_F(PathCommandsTest, Errors) {
  // The length is given because the constructor from a plain C string would stop at the NUL and
  // leave just "a".
  const std::string nul("a\0b", 3);
  const std::pair<std::pair<const char*, json>, const char*> cases[] = {
      {{"extname", {{"path", ".bashrc"}}}, "the path .bashrc has no extension"},
      {{"normalize", json::object()},
       "invalid args for command plugin:path|normalize: missing required argument `path`"},
      {{"join", {{"paths", "a"}}},
       "invalid args for command plugin:path|join: argument `paths` must be an array of strings"},
      {{"join", {{"paths", {"a", 1}}}},
       "invalid args for command plugin:path|join: argument `paths` must be an array of strings"},
      {{"dirname", {{"path", nul}}},
       "invalid args for command plugin:path|dirname: argument `path` must be a path without NUL "
       "bytes"},
      {{"resolve_directory", {{"directory", "Home"}}},
       "invalid args for command plugin:path|resolve_directory: argument `directory` must be the "
       "name of a base directory"},
      {{"resolve_directory", {{"directory", "home"}, {"path", "/etc"}}},
       "invalid args for command plugin:path|resolve_directory: argument `path` must be a "
       "relative path"},
      {{"resolve_directory", {{"directory", "download"}}},
       "the download directory is not available on this system"},
  };
  for (const auto& [call_args, error] : cases) {
    const CommandResult result = call(call_args.first, call_args.second);
    ASSERT_FALSE(result.ok()) << call_args.first;
    EXPECT_EQ(result.error(), error);
  }
}

TEST_F(PathCommandsTest, BaseDirectoriesFollowXdg) {
  // $HOME is expanded, a relative value is ignored, a trailing slash is dropped and the last line
  // for a key wins, so pictures end up in /home/ann/Photos.
  sources.user_dirs =
      "# written by xdg-user-dirs-update\n"
      "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
      "XDG_MUSIC_DIR=\"/srv/music/\"\n"
      "XDG_VIDEOS_DIR=\"relative/ignored\"\n"
      "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n"
      "XDG_PICTURES_DIR=\"$HOME/Photos\"\n";
  sources.environment["XDG_CACHE_HOME"] = "/var/cache/ann";
  sources.environment["XDG_DATA_HOME"] = "relative";  // ignored: XDG values are absolute
  // The desktop has no line in user_dirs and falls back to $HOME/Desktop. The app directories
  // append the identifier to their base, so appCache follows XDG_CACHE_HOME; appLog sits under the
  // data directory.
  const std::pair<const char*, const char*> cases[] = {
      {"home", "/home/ann"},
      {"cache", "/var/cache/ann"},
      {"config", "/home/ann/.config"},
      {"data", "/home/ann/.local/share"},
      {"localData", "/home/ann/.local/share"},
      {"runtime", "/run/user/1000"},
      {"temp", "/tmp"},
      {"font", "/home/ann/.local/share/fonts"},
      {"executable", "/home/ann/.local/bin"},
      {"resource", "/opt/quillmere/bin"},
      {"desktop", "/home/ann/Desktop"},
      {"download", "/home/ann/Downloads"},
      {"audio", "/srv/music"},
      {"picture", "/home/ann/Photos"},
      {"appConfig", "/home/ann/.config/com.quillmere.app"},
      {"appData", "/home/ann/.local/share/com.quillmere.app"},
      {"appLocalData", "/home/ann/.local/share/com.quillmere.app"},
      {"appCache", "/var/cache/ann/com.quillmere.app"},
      {"appLog", "/home/ann/.local/share/com.quillmere.app/logs"},
  };
  for (const auto& [name, expected] : cases) {
    EXPECT_EQ(value("resolve_directory", {{"directory", name}}), expected) << name;
  }
  // The extra path is appended and then normalized: ./a//b/../today.log becomes a/today.log.
  EXPECT_EQ(value("resolve_directory", {{"directory", "appLog"}, {"path", "./a//b/../today.log"}}),
            "/home/ann/.local/share/com.quillmere.app/logs/a/today.log");
  // The relative XDG_VIDEOS_DIR line counts as none, and video has no default.
  EXPECT_FALSE(call("resolve_directory", {{"directory", "video"}}).ok());

  sources.environment.erase("XDG_RUNTIME_DIR");
  EXPECT_EQ(call("resolve_directory", {{"directory", "runtime"}}).error(),
            "the runtime directory is not available on this system");
}

}  // namespace
}  // namespace nib
