#pragma once

#include <windows.h>

#include <string>

namespace quillmere::runtime_setup {

// Writes what `address` answers into the open file `file`, through WinHTTP with the system's
// proxy settings. Redirects are followed (Microsoft's address is a redirect), never from https
// to plain http; plain http itself only when `allow_http`. Empty on success, else what failed.
std::wstring download_into(const std::wstring& address, bool allow_http, HANDLE file);

}  // namespace quillmere::runtime_setup
