#pragma once

#include <string>

namespace nib::win32 {

// The system's text for a Win32 error code, followed by " (os error N)".
std::string system_error_text(unsigned long error);
// The same for an HRESULT.
std::string hresult_text(long result);

}  // namespace nib::win32
