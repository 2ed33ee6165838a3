/*
 * Runs a modal task dialog and reduces its outcome to an optional answer. TaskDialogIndirect
 * blocks while its timer keeps calling on_prompt_event, which polls the caller's predicate and
 * cancels the dialog once that returns false. The Asking record on the stack carries the predicate
 * in and the withdrawn mark out, so it has to live until the dialog returns.
 */
#include "nib/win32/webview2/unresponsive_prompt.h"

// commctrl.h needs windows.h first.
#include <commctrl.h>

#include <string>

#include "nib/browsing/unresponsive_prompt.h"
#include "nib/win32/system/utf16.h"

namespace nib::win32 {
namespace {

// Kept away from small common ids such as IDCANCEL (2), which the dialog can also report as
// pressed.
enum : int { kWaitButton = 100, kReloadButton = 101 };

struct Asking {
  const std::function<bool()>* still_asking;
  bool withdrawn = false;
};

HRESULT CALLBACK on_prompt_event(HWND dialog, UINT notification, WPARAM /*wparam*/,
                                 LPARAM /*lparam*/, LONG_PTR data) {
  auto* asking = reinterpret_cast<Asking*>(data);
  if (notification == TDN_TIMER && !asking->withdrawn && !(*asking->still_asking)()) {
    // Set before the click is sent, because SendMessageW can call back into this function; later
    // ticks then neither poll nor close again.
    asking->withdrawn = true;
    SendMessageW(dialog, TDM_CLICK_BUTTON, IDCANCEL, 0);
    // Where no button answers to IDCANCEL, closing the dialog does (it may be cancelled).
    PostMessageW(dialog, WM_CLOSE, 0, 0);
  }
  return S_OK;
}

}  // namespace

std::optional<UnresponsiveAnswer> ask_whether_to_wait(HWND owner, std::string_view product_name,
                                                      const std::function<bool()>& still_asking) {
  const std::wstring title = to_utf16(product_name);
  const std::wstring question = to_utf16(unresponsive_prompt_title(product_name));
  const std::wstring wait = to_utf16(texts::word(texts::Key::unresponsive_wait));
  const std::wstring reload = to_utf16(texts::word(texts::Key::unresponsive_reload));
  const TASKDIALOG_BUTTON buttons[] = {{kWaitButton, wait.c_str()},
                                       {kReloadButton, reload.c_str()}};
  Asking asking{&still_asking};
  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof config;
  config.hwndParent = owner;
  // The timer (every 200 ms) lets the dialog close itself when the page responds again.
  config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_CALLBACK_TIMER;
  config.pszWindowTitle = title.c_str();
  config.pszMainIcon = TD_WARNING_ICON;
  config.pszMainInstruction = question.c_str();
  config.cButtons = 2;
  config.pButtons = buttons;
  config.nDefaultButton = kWaitButton;
  config.pfCallback = on_prompt_event;
  config.lpCallbackData = reinterpret_cast<LONG_PTR>(&asking);
  int pressed = 0;
  // A withdrawn prompt ends with a cancel that would otherwise read as wait.
  if (FAILED(TaskDialogIndirect(&config, &pressed, nullptr, nullptr)) || asking.withdrawn) {
    return std::nullopt;
  }
  // Esc and the close box give IDCANCEL, hence wait.
  return pressed == kReloadButton ? UnresponsiveAnswer::reload : UnresponsiveAnswer::wait;
}

}  // namespace nib::win32
