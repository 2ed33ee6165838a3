#include "nib/win32/system/run_at_login.h"

#include <windows.h>

#include "nib/win32/system/utf16.h"

namespace nib::win32 {
namespace {

constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

}  // namespace

bool run_at_login_set(std::string_view identifier) {
  const std::wstring name = to_utf16(identifier);
  return RegGetValueW(HKEY_CURRENT_USER, kRunKey, name.c_str(), RRF_RT_REG_SZ, nullptr, nullptr,
                      nullptr) == ERROR_SUCCESS;
}

bool set_run_at_login(std::string_view identifier, bool on, std::string_view command) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const std::wstring name = to_utf16(identifier);
  LSTATUS status = ERROR_SUCCESS;
  if (on) {
    const std::wstring text = to_utf16(command);
    status =
        RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  } else {
    status = RegDeleteValueW(key, name.c_str());
    if (status == ERROR_FILE_NOT_FOUND) {
      status = ERROR_SUCCESS;
    }
  }
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

}  // namespace nib::win32
