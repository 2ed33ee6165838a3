#include "nib/win32/system/app_user_model_id.h"

#include <windows.h>
// shobjidl.h needs windows.h first.
#include <shobjidl.h>

#include "nib/win32/system/utf16.h"

namespace nib::win32 {

void declare_app_user_model_id(std::string_view identifier) {
  // Without it (a failure is not expected on Windows 7 and later) Windows falls back to an ID
  // of its own made from the executable's path; the program runs on.
  SetCurrentProcessExplicitAppUserModelID(to_utf16(identifier).c_str());
}

}  // namespace nib::win32
