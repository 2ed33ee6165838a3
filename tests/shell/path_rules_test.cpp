// The path rules of both systems as tables of cases. Built natively and, for Windows, also run
// under Wine (tests/windows), where the Windows flavour is the native one.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "nib/shell/groups/path/base_directories.h"
#include "nib/shell/groups/path/path_lexical.h"

namespace nib::path {
namespace {

// Each case names its flavour, so both rule sets are checked whatever platform the tests are built
// for.
constexpr auto kPosix = PathFlavour::posix;
constexpr auto kWindows = PathFlavour::windows;

// A ".." removes the name before it; with nothing left to remove it is kept in a relative path and
// dropped at a root, so a/../../b gives ../b while /../a gives /a. A path that comes out empty
// becomes ".", and "..." is an ordinary name.
TEST(PathRules, Normalize) {
  struct Case {
    PathFlavour flavour;
    const char* path;
    const char* normal;
  };
  const Case cases[] = {
      {kPosix, "", "."},
      {kPosix, ".", "."},
      {kPosix, "./", "."},
      {kPosix, "..", ".."},
      {kPosix, "/", "/"},
      {kPosix, "//", "/"},
      {kPosix, "/..", "/"},
      {kPosix, "/../a", "/a"},
      {kPosix, "a//b///c/", "a/b/c"},
      {kPosix, "a/./b/.", "a/b"},
      {kPosix, "a/b/../c", "a/c"},
      {kPosix, "a/..", "."},
      {kPosix, "../../a", "../../a"},
      {kPosix, "a/../../b", "../b"},
      {kPosix, "dir.d/.hidden", "dir.d/.hidden"},
      {kPosix, "/a/b/../../..", "/"},
      {kPosix, "...", "..."},
      {kPosix, "a\\b", "a\\b"},  // a backslash is part of a name
      {kWindows, "", "."},
      {kWindows, "a/../../b", "..\\b"},
      {kWindows, "a/./b\\\\c\\", "a\\b\\c"},
      {kWindows, "C:\\", "C:\\"},
      {kWindows, "C:/a/b/../c/", "C:\\a\\c"},
      {kWindows, "c:\\a\\..\\..", "c:\\"},  // ".." stops at the drive's root
      {kWindows, "C:", "C:."},
      {kWindows, "C:a\\..\\..", "C:.."},  // relative to the drive's current folder
      {kWindows, "\\a\\.\\b", "\\a\\b"},
      {kWindows, "/a//b", "\\a\\b"},
      {kWindows, "\\\\server\\share\\x\\..\\..", "\\\\server\\share\\"},
      {kWindows, "//server/share/a", "\\\\server\\share\\a"},
      {kWindows, "\\\\server", "\\server"},  // no share: not a UNC path
      {kWindows, "\\\\?\\C:\\x\\..", "\\\\?\\C:\\"},
      {kWindows, "Zo\xC3\xAB\\\xE6\x96\x87\xE4\xBB\xB6\\..", "Zo\xC3\xAB"},
  };
  for (const Case& c : cases) {
    // The flavour is printed because "" and a/../../b appear under both.
    EXPECT_EQ(normalize(c.path, c.flavour), c.normal)
        << c.path << (c.flavour == kWindows ? " (windows)" : " (posix)");
  }
}

// The two questions differ for C:x and C: alone: a drive letter counts as a root, but without a
// separator after it the path still depends on that drive's current folder. \x is held to be
// absolute although it names no drive. 1:\x has no root, since a drive must be a letter.
TEST(PathRules, IsAbsoluteAndHasRoot) {
  struct Case {
    PathFlavour flavour;
    const char* path;
    bool absolute;
    bool root;
  };
  const Case cases[] = {
      {kPosix, "/a", true, true},         {kPosix, "a/b", false, false},
      {kPosix, "", false, false},         {kPosix, "C:\\a", false, false},
      {kWindows, "C:\\x", true, true},    {kWindows, "c:/x", true, true},
      {kWindows, "C:x", false, true},     {kWindows, "C:", false, true},
      {kWindows, "\\x", true, true},      {kWindows, "/x", true, true},
      {kWindows, "\\\\s\\h", true, true}, {kWindows, "x\\y", false, false},
      {kWindows, "", false, false},       {kWindows, "1:\\x", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_absolute(c.path, c.flavour), c.absolute) << c.path;
    EXPECT_EQ(has_root(c.path, c.flavour), c.root) << c.path;
  }
}

// Trailing separators are ignored when a path is split, so /a/b/ gives /a and b. A path without a
// folder has the dirname ".", and a root is its own dirname with an empty basename.
TEST(PathRules, DirnameBasenameExtname) {
  struct Case {
    PathFlavour flavour;
    const char* path;
    const char* dirname;
    const char* basename;
    // Text after the last dot, without the dot. It is nullopt where that dot starts or ends the
    // name: .bashrc and "name." have no extension, .config.json has json.
    std::optional<std::string> extname;
  };
  const Case cases[] = {
      {kPosix, "", ".", "", std::nullopt},
      {kPosix, "/", "/", "", std::nullopt},
      {kPosix, "file.txt", ".", "file.txt", "txt"},
      {kPosix, "/a/b.tar.gz", "/a", "b.tar.gz", "gz"},
      {kPosix, "/a/b/", "/a", "b", std::nullopt},
      {kPosix, "a//b//", "a", "b", std::nullopt},
      {kPosix, "/a", "/", "a", std::nullopt},
      {kPosix, "//a", "/", "a", std::nullopt},
      {kPosix, "dir.d/file", "dir.d", "file", std::nullopt},
      {kPosix, ".bashrc", ".", ".bashrc", std::nullopt},
      {kPosix, "a/.config.json", "a", ".config.json", "json"},
      {kPosix, "name.", ".", "name.", std::nullopt},
      {kPosix, "..", ".", "..", std::nullopt},
      {kPosix, "a/.", "a", ".", std::nullopt},
      {kPosix, "a\\b.c", ".", "a\\b.c", "c"},
      {kWindows, "C:\\a\\b.txt", "C:\\a", "b.txt", "txt"},
      {kWindows, "C:\\a", "C:\\", "a", std::nullopt},
      {kWindows, "C:/", "C:/", "", std::nullopt},
      {kWindows, "C:a.b", "C:", "a.b", "b"},
      {kWindows, "C:", "C:", "", std::nullopt},
      {kWindows, "\\\\server\\share\\dir\\f.png", "\\\\server\\share\\dir", "f.png", "png"},
      {kWindows, "\\\\server\\share\\f", "\\\\server\\share\\", "f", std::nullopt},
      {kWindows, "\\\\server\\share", "\\\\server\\share", "", std::nullopt},
      {kWindows, "a/b\\c", "a/b", "c", std::nullopt},
      {kWindows, "a\\b\\\\", "a", "b", std::nullopt},
      {kWindows, "\\a", "\\", "a", std::nullopt},
      {kWindows, "file.txt", ".", "file.txt", "txt"},
      {kWindows, "dir.d\\.hidden", "dir.d", ".hidden", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dirname(c.path, c.flavour), c.dirname) << c.path;
    EXPECT_EQ(basename(c.path, std::nullopt, c.flavour), c.basename) << c.path;
    EXPECT_EQ(extname(c.path, c.flavour), c.extname) << c.path;
  }
  EXPECT_EQ(basename("/a/b.txt", ".txt", kPosix), "b");
  EXPECT_EQ(basename("/a/.txt", ".txt", kPosix), ".txt");  // never the whole name
  EXPECT_EQ(basename("/a/b.txt", "x", kPosix), "b.txt");
  // Windows compares names without case, so the extension is cut whatever its case.
  EXPECT_EQ(basename("/a/B.PNG", ".png", kPosix), "B.PNG");
  EXPECT_EQ(basename("C:\\a\\B.PNG", ".png", kWindows), "B");
}

TEST(PathRules, JoinAndResolve) {
  using Parts = std::vector<std::string>;
  // The non-empty parts are joined with separators and the result is normalized; a root in a later
  // part is no new start, so /b lands below a.
  EXPECT_EQ(join(Parts{"a", "", "/b", "../c/"}, kPosix), "a/c");
  EXPECT_EQ(join(Parts{}, kPosix), ".");
  EXPECT_EQ(join(Parts{"C:\\a", "b/c", "..\\d"}, kWindows), "C:\\a\\b\\d");
  EXPECT_EQ(join(Parts{"a", "", "b"}, kWindows), "a\\b");
  // The parts are joined before the root is read: \\server alone is no UNC path, yet with share
  // after it the text becomes one.
  EXPECT_EQ(join(Parts{"\\\\server", "share", "x"}, kWindows), "\\\\server\\share\\x");
  EXPECT_EQ(join(Parts{}, kWindows), ".");

  struct Case {
    PathFlavour flavour;
    Parts parts;
    const char* resolved;
  };
  // The parts are taken from the left, and an absolute one starts afresh: x is lost before /etc,
  // and z/ is added to give /etc/z. On Windows a rooted part without a drive keeps the drive or
  // share reached so far. D:sub names a drive other than the start's, so it is taken from that
  // drive's root.
  const Case cases[] = {
      {kPosix, {"x", "../y"}, "/work/dir/y"},
      {kPosix, {"x", "/etc", "z/"}, "/etc/z"},
      {kPosix, {}, "/work/dir"},
      {kPosix, {"C:\\x"}, "/work/dir/C:\\x"},
      {kWindows, {"x", "..\\y"}, "C:\\work\\dir\\y"},
      {kWindows, {}, "C:\\work\\dir"},
      {kWindows, {"D:\\data", "z/"}, "D:\\data\\z"},
      {kWindows, {"\\top"}, "C:\\top"},  // the current drive's root
      {kWindows, {"/etc"}, "C:\\etc"},
      {kWindows, {"c:sub"}, "C:\\work\\dir\\sub"},  // the current drive, in either case
      {kWindows, {"D:sub"}, "D:\\sub"},
      {kWindows, {"\\\\srv\\sh\\a", "\\b"}, "\\\\srv\\sh\\b"},  // "\" stays on the share
      {kWindows, {"C:\\a", "..", "..", "b"}, "C:\\b"},
  };
  for (const Case& c : cases) {
    // The start is given in the flavour's own form; its drive C: is the current drive that \top
    // and c:sub refer to.
    const char* start = c.flavour == kWindows ? "C:\\work\\dir" : "/work/dir";
    EXPECT_EQ(resolve(start, c.parts, c.flavour), c.resolved) << c.parts.size();
  }
}

TEST(PathRules, WindowsBaseDirectoriesAreKnownFolders) {
  // Pictures is absent and templates is relative; either way the directory comes out as
  // unavailable.
  const std::map<WindowsFolder, std::string> folders{
      {WindowsFolder::profile, "C:\\Users\\Zo\xC3\xAB"},
      {WindowsFolder::roaming_app_data, "C:\\Users\\Zo\xC3\xAB\\AppData\\Roaming"},
      {WindowsFolder::local_app_data, "C:\\Users\\Zo\xC3\xAB\\AppData\\Local"},
      {WindowsFolder::temp, "C:\\Users\\Zo\xC3\xAB\\AppData\\Local\\Temp\\"},
      {WindowsFolder::fonts, "C:\\Windows\\Fonts"},
      {WindowsFolder::downloads, "D:\\Downloads"},
      {WindowsFolder::music, "\\\\nas\\music"},
      {WindowsFolder::templates, "relative\\ignored"},
  };
  // The environment and file callbacks return nothing, so a result here can come only from the
  // known folders, the executable or the identifier. The map is captured by reference and must
  // outlive sources.
  const DirectorySources sources{
      .environment = [](std::string_view) { return std::optional<std::string>(); },
      .read_text_file = [](std::string_view) { return std::optional<std::string>(); },
      .windows_folder = [&folders](WindowsFolder folder) -> std::optional<std::string> {
        auto found = folders.find(folder);
        return found == folders.end() ? std::nullopt : std::optional(found->second);
      },
      .executable = "C:\\Program Files\\quillmere\\quillmere.exe",
      .identifier = "com.quillmere.app",
  };
  const std::string local = "C:\\Users\\Zo\xC3\xAB\\AppData\\Local";
  // Folders come back normalized: the temp folder loses its closing backslash, while \\nas\music
  // is a share's root and gains one. The resource directory is the executable's folder, and appLog
  // is the local folder followed by the identifier and logs.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"home", "C:\\Users\\Zo\xC3\xAB"},
      {"cache", local},
      {"config", "C:\\Users\\Zo\xC3\xAB\\AppData\\Roaming"},
      {"data", "C:\\Users\\Zo\xC3\xAB\\AppData\\Roaming"},
      {"localData", local},
      {"temp", local + "\\Temp"},
      {"font", "C:\\Windows\\Fonts"},
      {"download", "D:\\Downloads"},
      {"audio", "\\\\nas\\music\\"},
      {"resource", "C:\\Program Files\\quillmere"},
      {"appConfig", "C:\\Users\\Zo\xC3\xAB\\AppData\\Roaming\\com.quillmere.app"},
      {"appData", "C:\\Users\\Zo\xC3\xAB\\AppData\\Roaming\\com.quillmere.app"},
      {"appLocalData", local + "\\com.quillmere.app"},
      {"appCache", local + "\\com.quillmere.app"},
      {"appLog", local + "\\com.quillmere.app\\logs"},
      {"runtime", std::nullopt},     // Windows has no such folder
      {"executable", std::nullopt},  // nor this one
      {"picture", std::nullopt},     // the system knows no such folder
      {"template", std::nullopt},    // a known folder that is not absolute is ignored
  };
  for (const auto& [name, expected] : cases) {
    EXPECT_EQ(base_directory(name, sources, kWindows), expected) << name;
  }
}

}  // namespace
}  // namespace nib::path
