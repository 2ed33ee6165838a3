#include "nib/win32/runtime/webview2_runtime.h"

#include <objbase.h>

#include <filesystem>

#include "nib/win32/runtime/runtime_version.h"
#include "nib/win32/system/module_folder.h"
#include "nib/win32/system/registry_dword.h"

namespace nib::win32 {
namespace {

using GetVersionString = HRESULT(STDAPICALLTYPE*)(PCWSTR browser_folder, LPWSTR* version);

constexpr const wchar_t* kLoaderName = L"WebView2Loader.dll";
constexpr const wchar_t* kEngineLibrary = L"EBWebView\\x64\\EmbeddedBrowserWebView.dll";

std::optional<std::wstring> environment_variable(std::wstring_view variable) {
  const std::wstring name(variable);
  const DWORD size = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
  if (size == 0) {
    return std::nullopt;
  }
  std::wstring value(size, L'\0');
  value.resize(GetEnvironmentVariableW(name.c_str(), value.data(), size));
  if (value.empty()) {
    return std::nullopt;
  }
  return value;
}

// A text value; `flags` add the registry view, and may allow expandable text.
std::optional<std::wstring> registry_text(HKEY root, const wchar_t* key, const wchar_t* name,
                                          DWORD flags = RRF_RT_REG_SZ | RRF_SUBKEY_WOW6432KEY) {
  DWORD size = 0;
  if (RegGetValueW(root, key, name, flags, nullptr, nullptr, &size) != ERROR_SUCCESS ||
      size < sizeof(wchar_t)) {
    return std::nullopt;
  }
  std::wstring value(size / sizeof(wchar_t), L'\0');
  if (RegGetValueW(root, key, name, flags, nullptr, value.data(), &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  value.resize(wcsnlen(value.c_str(), value.size()));
  return value;
}

// A policy value as text: a string (an expandable one expanded, as RRF_RT_REG_SZ asks), or a
// DWORD's decimal digits.
std::optional<std::wstring> policy_value(PolicyRoot root, std::wstring_view key,
                                         std::wstring_view name) {
  const HKEY hive = root == PolicyRoot::machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  const std::wstring key_text(key);
  const std::wstring name_text(name);
  if (auto text = registry_text(hive, key_text.c_str(), name_text.c_str(), RRF_RT_REG_SZ)) {
    return text;
  }
  if (auto number = registry_dword(hive, key_text.c_str(), name_text.c_str())) {
    return std::to_wstring(*number);
  }
  return std::nullopt;
}

// The file version of a DLL as four dotted numbers.
std::optional<std::wstring> file_version(const std::wstring& path) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size == 0) {
    return std::nullopt;
  }
  // The string serves as a raw byte buffer. The extra character covers an odd size: 1001 bytes
  // need 501 characters, while the division gives 500.
  std::wstring block(size / sizeof(wchar_t) + 1, L'\0');
  VS_FIXEDFILEINFO* info = nullptr;
  UINT info_size = 0;
  if (GetFileVersionInfoW(path.c_str(), 0, size, block.data()) == FALSE ||
      VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &info_size) == FALSE ||
      info == nullptr) {
    return std::nullopt;
  }
  // Each DWORD packs two numbers, the high word first: 0x00780000 stands for 120.0. `info` points
  // into `block`, so it is read before the block goes away.
  return std::to_wstring(HIWORD(info->dwFileVersionMS)) + L"." +
         std::to_wstring(LOWORD(info->dwFileVersionMS)) + L"." +
         std::to_wstring(HIWORD(info->dwFileVersionLS)) + L"." +
         std::to_wstring(LOWORD(info->dwFileVersionLS));
}

}  // namespace

Webview2Runtime Webview2Runtime::find() {
  Webview2Runtime runtime;
  const std::filesystem::path loader_path = module_folder() / kLoaderName;
  if (HMODULE loader =
          LoadLibraryExW(loader_path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)) {
    runtime.loader_ = loader;
    auto get_version = reinterpret_cast<GetVersionString>(reinterpret_cast<void*>(
        GetProcAddress(loader, "GetAvailableCoreWebView2BrowserVersionString")));
    LPWSTR version = nullptr;
    if (get_version != nullptr && SUCCEEDED(get_version(nullptr, &version)) && version != nullptr) {
      if (runtime_version_supported(version, kMinimumRuntimeBuild)) {
        runtime.version_ = std::wstring(version);
      }
      CoTaskMemFree(version);
    }
    return runtime;
  }

  runtime.overrides_ =
      loader_overrides({environment_variable, policy_value}, module_path().filename().wstring());
  if (const auto& folder = runtime.overrides_.browser_folder) {
    runtime.engine_library_ = (std::filesystem::path(*folder) / kEngineLibrary).wstring();
    runtime.fixed_version_ = true;
    if (auto version = file_version(runtime.engine_library_);
        version && runtime_version_supported(*version, kMinimumRuntimeBuild)) {
      runtime.version_ = version;
    }
    return runtime;
  }

  for (const std::wstring& channel : runtime_channel_keys(runtime.overrides_.channels)) {
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
      auto folder = registry_text(root, channel.c_str(), L"EBWebView");
      if (!folder) {
        continue;
      }
      const std::filesystem::path runtime_folder(*folder);
      // The folder's last component is the runtime's version.
      const std::wstring version = runtime_folder.filename().wstring();
      const std::wstring engine = (runtime_folder / kEngineLibrary).wstring();
      if (runtime_version_supported(version, kMinimumRuntimeBuild) &&
          GetFileAttributesW(engine.c_str()) != INVALID_FILE_ATTRIBUTES) {
        runtime.version_ = version;
        runtime.engine_library_ = engine;
        return runtime;
      }
    }
  }
  return runtime;
}

std::filesystem::path Webview2Runtime::engine_data_folder(const std::filesystem::path& own) const {
  if (loader_ == nullptr && overrides_.user_data_folder) {
    return *overrides_.user_data_folder;
  }
  return own;
}

std::wstring Webview2Runtime::engine_arguments(const std::wstring& own) const {
  return loader_ == nullptr ? with_added_arguments(own, overrides_.added_arguments) : own;
}

}  // namespace nib::win32
