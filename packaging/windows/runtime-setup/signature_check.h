#pragma once

#include <windows.h>

#include <string>

namespace quillmere::runtime_setup {

// Checks the Authenticode signature of the open file `file` (named `path` in messages) through
// WinVerifyTrust, its certificate chain included, and that the signing certificate's common
// name and organisation are both `signer`. Empty when it holds, else why not.
std::wstring signature_refusal(HANDLE file, const std::wstring& path, const std::wstring& signer);

}  // namespace quillmere::runtime_setup
