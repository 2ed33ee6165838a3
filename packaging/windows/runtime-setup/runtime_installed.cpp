#include "packaging/windows/runtime-setup/runtime_installed.h"

#include <windows.h>

#include <string>

namespace quillmere::runtime_setup {
namespace {

// The stable channel of the runtime, as Microsoft documents it.
#define QM_RUNTIME_APP L"{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}"
constexpr const wchar_t* kClientsKey = L"SOFTWARE\\Microsoft\\EdgeUpdate\\Clients\\" QM_RUNTIME_APP;
constexpr const wchar_t* kClientStateKey =
    L"SOFTWARE\\Microsoft\\EdgeUpdate\\ClientState\\" QM_RUNTIME_APP;
#undef QM_RUNTIME_APP

// A string value, read from the 32-bit view where the runtime's updater writes per machine.
std::wstring registry_text(HKEY root, const wchar_t* key, const wchar_t* name) {
  DWORD size = 0;
  constexpr DWORD flags = RRF_RT_REG_SZ | RRF_SUBKEY_WOW6432KEY;
  if (RegGetValueW(root, key, name, flags, nullptr, nullptr, &size) != ERROR_SUCCESS ||
      size < sizeof(wchar_t)) {
    return {};
  }
  std::wstring value(size / sizeof(wchar_t), L'\0');
  if (RegGetValueW(root, key, name, flags, nullptr, value.data(), &size) != ERROR_SUCCESS) {
    return {};
  }
  value.resize(wcsnlen(value.c_str(), value.size()));
  return value;
}

}  // namespace

bool webview2_runtime_installed() {
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    // An uninstalled runtime may leave its version behind as 0.0.0.0.
    const std::wstring version = registry_text(root, kClientsKey, L"pv");
    if (!version.empty() && version != L"0.0.0.0") {
      return true;
    }
    if (!registry_text(root, kClientStateKey, L"EBWebView").empty()) {
      return true;
    }
  }
  return false;
}

}  // namespace quillmere::runtime_setup
