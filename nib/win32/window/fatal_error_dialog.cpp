#include "nib/win32/window/fatal_error_dialog.h"

#include <windows.h>
// commctrl.h needs windows.h first.
#include <commctrl.h>

#include <string>

#include "nib/win32/system/utf16.h"

namespace nib::win32 {

void show_fatal_error_dialog(std::string_view product_name, std::string_view message) {
  const std::wstring title = to_utf16(product_name);
  const std::wstring content = to_utf16(message);
  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof config;
  config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION;
  config.dwCommonButtons = TDCBF_OK_BUTTON;
  config.pszWindowTitle = title.c_str();
  config.pszMainIcon = TD_ERROR_ICON;
  config.pszContent = content.c_str();
  // No owner: the program's window may be what failed.
  (void)TaskDialogIndirect(&config, nullptr, nullptr, nullptr);
}

}  // namespace nib::win32
