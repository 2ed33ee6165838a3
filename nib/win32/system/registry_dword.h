#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

namespace nib::win32 {

// The DWORD value `name` of `key` under `root`; nothing when it is missing or of another type.
std::optional<std::uint32_t> registry_dword(HKEY root, const wchar_t* key, const wchar_t* name);

}  // namespace nib::win32
