#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace nib::win32 {

// Finds the WebView2 runtime the way the engine will later be started. First choice is
// Microsoft's WebView2Loader.dll beside the executable (loaded by full path only, never from the
// search path), asked for the available version with no runtime folder. Without that DLL, the
// installed runtime is looked up directly: the folder named by WEBVIEW2_BROWSER_EXECUTABLE_FOLDER
// (a fixed-version runtime), otherwise the stable channel's registry entry, per machine then per
// user. A runtime older than the engine interfaces this backend uses counts as missing.
class Webview2Runtime {
 public:
  static Webview2Runtime find();

  bool available() const { return version_.has_value(); }
  const std::optional<std::wstring>& version() const { return version_; }

  // Set when the loader DLL was used; it stays loaded for the life of the process.
  HMODULE loader() const { return loader_; }
  // Without the loader: the engine DLL to start, and whether it is a fixed-version runtime.
  const std::wstring& engine_library() const { return engine_library_; }
  bool fixed_version() const { return fixed_version_; }

 private:
  std::optional<std::wstring> version_;
  HMODULE loader_ = nullptr;
  std::wstring engine_library_;
  bool fixed_version_ = false;
};

}  // namespace nib::win32
