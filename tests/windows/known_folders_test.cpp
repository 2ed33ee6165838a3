// The base directories of the running Windows system are its known folders, and the native path
// rules are Windows's. Run under Wine.
#include <windows.h>
// shlobj.h needs windows.h first.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <string>

#include "nib/shell/groups/path/base_directories.h"
#include "nib/win32/system/utf16.h"

namespace nib::path {
namespace {

// The shell allocates the path and the caller owns it, to be freed with CoTaskMemFree even when
// the lookup failed; that function accepts null. A failed lookup marks the test as failed but lets
// it go on with an empty text.
std::string known_folder(const KNOWNFOLDERID& id) {
  PWSTR path = nullptr;
  EXPECT_EQ(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path), S_OK);
  std::string text = path != nullptr ? win32::to_utf8(path) : std::string();
  CoTaskMemFree(path);
  return text;
}

TEST(KnownFolders, BaseDirectoriesAreTheSystemsKnownFolders) {
  static_assert(kNativeFlavour == PathFlavour::windows);
  const DirectorySources sources = process_directory_sources("com.quillmere.app");
  const std::string local = known_folder(FOLDERID_LocalAppData);
  const std::string roaming = known_folder(FOLDERID_RoamingAppData);
  // Roaming and local data are separate folders: "appData" lies under the roaming one,
  // "appLocalData" and "appLog" under the local one. A mix-up of the two shows as a failed case
  // with its name.
  const std::pair<const char*, std::string> cases[] = {
      {"home", known_folder(FOLDERID_Profile)},
      {"localData", local},
      {"data", roaming},
      {"document", known_folder(FOLDERID_Documents)},
      {"download", known_folder(FOLDERID_Downloads)},
      {"desktop", known_folder(FOLDERID_Desktop)},
      {"picture", known_folder(FOLDERID_Pictures)},
      {"audio", known_folder(FOLDERID_Music)},
      {"video", known_folder(FOLDERID_Videos)},
      {"public", known_folder(FOLDERID_Public)},
      {"template", known_folder(FOLDERID_Templates)},
      {"font", known_folder(FOLDERID_Fonts)},
      {"appData", roaming + "\\com.quillmere.app"},
      {"appLocalData", local + "\\com.quillmere.app"},
      {"appLog", local + "\\com.quillmere.app\\logs"},
  };
  for (const auto& [name, expected] : cases) {
    EXPECT_EQ(base_directory(name, sources), expected) << name;
  }
  const auto temp = base_directory("temp", sources);
  ASSERT_TRUE(temp);
  EXPECT_TRUE(is_absolute(*temp)) << *temp;
  const auto resource = base_directory("resource", sources);
  ASSERT_TRUE(resource);
  // The added backslash makes the folder match as a whole path component: "C:\app" must not count
  // as the parent of "C:\application\x.exe".
  EXPECT_TRUE(sources.executable.starts_with(*resource + "\\")) << sources.executable;
  // No value at all is expected here, which differs from an empty path.
  EXPECT_EQ(base_directory("runtime", sources), std::nullopt);
}

}  // namespace
}  // namespace nib::path
