#include "nib/win32/webview2/accelerator_keys.h"

#include <memory>
#include <utility>

#include "nib/win32/menus/menu_accelerators.h"
#include "nib/win32/system/utf16.h"
#include "nib/win32/webview2/co_task_text.h"
#include "nib/win32/webview2/com_object.h"
#include "nib/win32/webview2/com_ptr.h"
#include "nib/win32/webview2/keys_after_page.h"

namespace nib::win32 {

using namespace wv2;

namespace {

// Runs in the top document of every page before the page's own scripts. Its capturing listener
// on the window is the first of all to see a keydown; once the event has been through every
// handler of the page (the timer runs after the dispatch), it reports a key with a modifier or
// a function key that no handler prevented, in the message key_left_alone() reads. The
// functions it uses are taken before the page can replace them.
constexpr const wchar_t* kKeysAfterPageScript =
    LR"js(// The keys the page left alone (leftAlone).
(() => {
  const webview = window.top === window && window.chrome && window.chrome.webview;
  if (!webview) return;
  const post = webview.postMessage.bind(webview);
  const later = window.setTimeout.bind(window);
  window.addEventListener('keydown', (event) => {
    const functionKey = event.keyCode >= 112 && event.keyCode <= 135;
    if (!event.isTrusted || !(event.ctrlKey || event.altKey || event.metaKey || functionKey)) {
      return;
    }
    later(() => {
      if (event.defaultPrevented) return;
      post({ leftAlone: { keyCode: event.keyCode, ctrl: event.ctrlKey, shift: event.shiftKey,
                          alt: event.altKey, meta: event.metaKey } });
    }, 0);
  }, true);
})();)js";

// Letter and digit keys have their uppercase ASCII codes as virtual keys, so character literals
// serve as cases. Main and numeric-pad keys for plus, minus and zero give the same result. A key
// without a case becomes `other`.
ViewKey view_key(UINT virtual_key) {
  switch (virtual_key) {
    case VK_F3:
      return ViewKey::f3;
    case VK_F5:
      return ViewKey::f5;
    case VK_F7:
      return ViewKey::f7;
    case VK_F12:
      return ViewKey::f12;
    case 'C':
      return ViewKey::letter_c;
    case 'F':
      return ViewKey::letter_f;
    case 'G':
      return ViewKey::letter_g;
    case 'I':
      return ViewKey::letter_i;
    case 'J':
      return ViewKey::letter_j;
    case 'P':
      return ViewKey::letter_p;
    case 'R':
      return ViewKey::letter_r;
    case 'U':
      return ViewKey::letter_u;
    case VK_OEM_PLUS:
    case VK_ADD:
      return ViewKey::plus;
    case VK_OEM_MINUS:
    case VK_SUBTRACT:
      return ViewKey::minus;
    case '0':
    case VK_NUMPAD0:
      return ViewKey::zero;
    case VK_LEFT:
      return ViewKey::left;
    case VK_RIGHT:
      return ViewKey::right;
    case VK_BROWSER_BACK:
      return ViewKey::browser_back;
    case VK_BROWSER_FORWARD:
      return ViewKey::browser_forward;
    case VK_BROWSER_REFRESH:
      return ViewKey::browser_refresh;
    case VK_BROWSER_SEARCH:
      return ViewKey::browser_search;
    default:
      return ViewKey::other;
  }
}

// The high bit says the key is down; the low bit is the toggle state and must not count.
bool held(int virtual_key) {
  return (GetKeyState(virtual_key) & 0x8000) != 0;
}

// The page's reports of the keys it left alone: a reported key that was pressed acts, as Linux
// acts on a key the engine hands back.
bool zooms(ViewShortcut shortcut) {
  return shortcut == ViewShortcut::zoom_in || shortcut == ViewShortcut::zoom_out ||
         shortcut == ViewShortcut::zoom_reset;
}

HRESULT listen_for_reports(ICoreWebView2& webview, std::shared_ptr<KeysAfterPage> keys,
                           bool zoom_keys, std::function<void(bool bypass_cache)> reload,
                           std::function<void(ViewShortcut)> zoom, OtherWebMessage other_message) {
  EventRegistrationToken token{};
  HRESULT result = webview.add_WebMessageReceived(
      handler<ICoreWebView2WebMessageReceivedEventHandler, ICoreWebView2*,
              ICoreWebView2WebMessageReceivedEventArgs*>(
          [keys, zoom_keys, reload = std::move(reload), zoom = std::move(zoom),
           other_message = std::move(other_message)](
              ICoreWebView2* sender, ICoreWebView2WebMessageReceivedEventArgs* args) {
            LPWSTR json = nullptr;
            if (sender == nullptr || args == nullptr || FAILED(args->get_WebMessageAsJson(&json))) {
              return S_OK;
            }
            const std::string message = to_utf8(take_co_task_text(json));
            const auto key = key_left_alone(message);
            if (!key) {
              if (other_message) {
                other_message(*args, message);
              }
              return S_OK;
            }
            if (!keys->left_alone(*key)) {
              return S_OK;
            }
            const ViewShortcut shortcut =
                view_shortcut(view_key(key->key_code), key->modifiers, zoom_keys);
            if (zooms(shortcut)) {
              zoom(shortcut);
              return S_OK;
            }
            // Find is the engine's own here, and the system has its own close keys.
            const UnclaimedKey action =
                unclaimed_key(view_key(key->key_code), key->modifiers, false, false);
            switch (action) {
              case UnclaimedKey::reload:
              case UnclaimedKey::reload_bypassing_cache:
                reload(action == UnclaimedKey::reload_bypassing_cache);
                break;
              case UnclaimedKey::print:
                sender->ExecuteScript(L"window.print()", nullptr);
                break;
              default:
                break;
            }
            return S_OK;
          })
          .get(),
      &token);
  if (FAILED(result)) {
    return result;
  }
  return webview.AddScriptToExecuteOnDocumentCreated(
      kKeysAfterPageScript,
      handler<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler, HRESULT, LPCWSTR>(
          [](HRESULT, LPCWSTR) { return S_OK; })
          .get());
}

}  // namespace

ViewShortcut webview2_shortcut(UINT virtual_key, KeyModifiers modifiers, bool zoom_keys) {
  return view_shortcut(view_key(virtual_key), modifiers, zoom_keys);
}

HRESULT listen_for_keys(ICoreWebView2Controller& controller, ICoreWebView2& webview, bool zoom_keys,
                        std::function<void(bool bypass_cache)> reload,
                        std::function<void(ViewShortcut)> zoom, OtherWebMessage other_message) {
  auto keys = std::make_shared<KeysAfterPage>();
  if (const HRESULT result = listen_for_reports(webview, keys, zoom_keys, std::move(reload),
                                                std::move(zoom), std::move(other_message));
      FAILED(result)) {
    return result;
  }
  EventRegistrationToken token{};
  return controller.add_AcceleratorKeyPressed(
      ComPtr<ICoreWebView2AcceleratorKeyPressedEventHandler>::adopt(
          new FunctionHandler<ICoreWebView2AcceleratorKeyPressedEventHandler,
                              ICoreWebView2Controller*,
                              ICoreWebView2AcceleratorKeyPressedEventArgs*>(
              [zoom_keys, keys](ICoreWebView2Controller* sender,
                                ICoreWebView2AcceleratorKeyPressedEventArgs* args) -> HRESULT {
                auto kind = COREWEBVIEW2_KEY_EVENT_KIND_KEY_UP;
                UINT key = 0;
                if (sender == nullptr || args == nullptr || FAILED(args->get_KeyEventKind(&kind)) ||
                    FAILED(args->get_VirtualKey(&key)) ||
                    (kind != COREWEBVIEW2_KEY_EVENT_KIND_KEY_DOWN &&
                     kind != COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_DOWN)) {
                  return S_OK;
                }
                // The window's menu accelerators come first, as they do on Linux.
                HWND window = nullptr;
                INT key_data = 0;
                args->get_KeyEventLParam(&key_data);
                if (SUCCEEDED(sender->get_ParentWindow(&window)) &&
                    press_menu_accelerator(window,
                                           kind == COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_DOWN
                                               ? WM_SYSKEYDOWN
                                               : WM_KEYDOWN,
                                           key, key_data)) {
                  args->put_Handled(TRUE);
                  return S_OK;
                }
                const KeyModifiers modifiers{
                    held(VK_CONTROL), held(VK_SHIFT),
                    kind == COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_DOWN || held(VK_MENU),
                    held(VK_LWIN) || held(VK_RWIN)};
                const ViewShortcut shortcut = webview2_shortcut(key, modifiers, zoom_keys);
                if (shortcut == ViewShortcut::page_key) {
                  return S_OK;
                }
                // The page still receives the key; the engine acts on it only for find, and only
                // when the page leaves it alone: the engine's own find bar (this engine offers the
                // program no find interface of its own). Without the per-key switch the engine's
                // browser keys all stay off. Reload, Print and zoom wait for the page.
                if (shortcut == ViewShortcut::after_page || zooms(shortcut)) {
                  keys->pressed({key, modifiers});
                }
                if (auto per_key = ComPtr<ICoreWebView2AcceleratorKeyPressedEventArgs>::share(args)
                                       .as<ICoreWebView2AcceleratorKeyPressedEventArgs2>()) {
                  per_key->put_IsBrowserAcceleratorKeyEnabled(
                      shortcut == ViewShortcut::find_in_page ? TRUE : FALSE);
                } else if (moves_through_history(view_key(key), modifiers)) {
                  args->put_Handled(TRUE);
                }
                return S_OK;
              }))
          .get(),
      &token);
}

}  // namespace nib::win32
