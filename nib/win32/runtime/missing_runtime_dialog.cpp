/*
 * Shows a modal task dialog saying that the WebView2 runtime is missing, with a link to its
 * download page. The launcher travels through the dialog's callback data, and a click on the link
 * comes back to the callback, which hands the address to it.
 */
#include "nib/win32/runtime/missing_runtime_dialog.h"

#include <windows.h>
// commctrl.h needs windows.h first.
#include <commctrl.h>

#include "nib/win32/system/utf16.h"

namespace nib::win32 {
namespace {

#define NIB_DOWNLOAD_PAGE L"https://developer.microsoft.com/en-us/microsoft-edge/webview2/"

constexpr const wchar_t* kDialogText =
    L"Could not find the WebView2 Runtime.\n"
    L"\n"
    L"Make sure it is installed or download it from "
    L"<A HREF=\"" NIB_DOWNLOAD_PAGE L"\">" NIB_DOWNLOAD_PAGE L"</A>\n"
    L"\n"
    L"You may have it installed on another user account, but it is not available for this one.\n";

#undef NIB_DOWNLOAD_PAGE

HRESULT CALLBACK on_dialog_event(HWND /*dialog*/, UINT notification, WPARAM /*wparam*/,
                                 LPARAM lparam, LONG_PTR data) {
  // For this notification lparam points to the text of the link's HREF. Other notifications need
  // nothing done.
  if (notification == TDN_HYPERLINK_CLICKED) {
    const auto* target = reinterpret_cast<const wchar_t*>(lparam);
    (void)reinterpret_cast<SystemLauncher*>(data)->open_with_default_handler(to_utf8(target));
  }
  return S_OK;
}

}  // namespace

const wchar_t* missing_runtime_text() {
  return kDialogText;
}

void show_missing_runtime_dialog(SystemLauncher& launcher) {
  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof config;
  // Without TDF_ENABLE_HYPERLINKS the A tag would show as plain text. The cancellation flag lets
  // Escape and the close button work although there is no Cancel button.
  config.dwFlags = TDF_ENABLE_HYPERLINKS | TDF_ALLOW_DIALOG_CANCELLATION;
  config.dwCommonButtons = TDCBF_OK_BUTTON;
  config.pszWindowTitle = L"Error";
  config.pszMainIcon = TD_ERROR_ICON;
  config.pszContent = kDialogText;
  config.pfCallback = on_dialog_event;
  // A bare pointer is enough, since TaskDialogIndirect returns only after the dialog has closed
  // and the launcher outlives the call.
  config.lpCallbackData = reinterpret_cast<LONG_PTR>(&launcher);
  (void)TaskDialogIndirect(&config, nullptr, nullptr, nullptr);
}

}  // namespace nib::win32
