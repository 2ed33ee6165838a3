#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

#include "nib/win32/runtime/loader_overrides.h"

namespace nib::win32 {

// Finds the WebView2 runtime the way the engine will later be started. First choice is
// Microsoft's WebView2Loader.dll beside the executable (loaded by full path only, never from the
// search path), asked for the available version with no runtime folder; that loader reads its
// documented environment variables and policy values itself. Without that DLL, the program
// honours them as the loader does (loader_overrides.h): a browser folder they name is a
// fixed-version runtime; otherwise the channels' registry entries are searched in the order they
// ask, each per machine then per user. Their data folder and added browser arguments are kept
// for the engine's start. A runtime older than the engine interfaces this backend uses counts as
// missing.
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

  // The engine's data folder: the program's own, or the one the loader's inputs name (only
  // without the loader, which applies them itself).
  std::filesystem::path engine_data_folder(const std::filesystem::path& own) const;
  // The program's browser arguments with those the loader's inputs add (likewise).
  std::wstring engine_arguments(const std::wstring& own) const;

 private:
  std::optional<std::wstring> version_;
  HMODULE loader_ = nullptr;
  std::wstring engine_library_;
  bool fixed_version_ = false;
  LoaderOverrides overrides_;
};

}  // namespace nib::win32
