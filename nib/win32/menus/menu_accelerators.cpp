/*
 * Keeps an accelerator table's handle as a property on the top-level window, so a key message for
 * a nested child window can find it by walking up to the root. Key reports that come from outside
 * the event loop are packed into a MSG and take the same path.
 */
#include "nib/win32/menus/menu_accelerators.h"

namespace nib::win32 {
namespace {

constexpr const wchar_t* kTableProperty = L"nib-menu-accelerators";

}  // namespace

void set_menu_accelerators(HWND window, HACCEL table) {
  if (table != nullptr) {
    SetPropW(window, kTableProperty, table);
  } else {
    RemovePropW(window, kTableProperty);
  }
}

bool translate_menu_accelerator(MSG& message) {
  // Messages posted to the thread rather than to a window have no hwnd, so there is no root to
  // look up.
  if (message.hwnd == nullptr ||
      (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN)) {
    return false;
  }
  HWND top = GetAncestor(message.hwnd, GA_ROOT);
  auto* table = static_cast<HACCEL>(top != nullptr ? GetPropW(top, kTableProperty) : nullptr);
  // TranslateAcceleratorW sends WM_COMMAND to the top-level window itself, with 1 in the high word
  // of wParam.
  return table != nullptr && TranslateAcceleratorW(top, table, &message) != 0;
}

bool press_menu_accelerator(HWND window, UINT key_message, UINT virtual_key, LPARAM key_data) {
  MSG message{};
  message.hwnd = window;
  message.message = key_message;
  message.wParam = virtual_key;
  message.lParam = key_data;
  message.time = static_cast<DWORD>(GetMessageTime());
  return translate_menu_accelerator(message);
}

}  // namespace nib::win32
