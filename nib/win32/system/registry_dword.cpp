/*
 * Reads one registry value in a single call, whose type filter makes a string or a QWORD fail
 * instead of filling `value`.
 */
#include "nib/win32/system/registry_dword.h"

namespace nib::win32 {

std::optional<std::uint32_t> registry_dword(HKEY root, const wchar_t* key, const wchar_t* name) {
  DWORD value = 0;
  DWORD size = sizeof value;
  if (RegGetValueW(root, key, name, RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace nib::win32
