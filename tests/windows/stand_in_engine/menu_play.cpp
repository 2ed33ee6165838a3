/*
 * Drives the program's menus from a script: it creates items and menus through the page's command
 * calls, then works them with key presses and popup choices while recording what the windows show.
 * Ids parsed from the replies go into later requests, so items must be created before the menus
 * that hold them. The interactive part is a list of steps run from delayed callbacks, which leaves
 * the program's event loop free to react between them. The final step hands over to the caller's
 * finish function.
 */
#include "tests/windows/stand_in_engine/menu_play.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/windows/stand_in_engine/recorder.h"

namespace stand_in {
namespace {

constexpr UINT kGetMenuOfPopup = 0x01E1;  // MN_GETHMENU
constexpr unsigned kStepMs = 150;

// The rid in a reply "ok {...,"rid":N}" or "ok N".
std::string rid_of(const std::string& reply) {
  // Six characters skip the key and three skip "ok ". Parsing stops at the first non-digit, so "ok
  // 12" and a reply ending in "rid":12} both give "12"; where no digits follow, the result is "0".
  const std::size_t at = reply.find("\"rid\":");
  const char* number = at != std::string::npos ? reply.c_str() + at + 6 : reply.c_str() + 3;
  return std::to_string(std::strtoull(number, nullptr, 10));
}

// Records every item of `menu`, one line each: its path, its text, and its state in brackets.
void record_menu(const char* what, HMENU menu, const std::string& path = {}) {
  // An invalid menu handle gives -1, so the loop does not run and nothing is recorded.
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    wchar_t text[256] = {};
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING | MIIM_SUBMENU | MIIM_BITMAP;
    item.dwTypeData = text;
    item.cch = 255;
    // TRUE selects the item by position, which also reaches separators and submenus without
    // relying on their ids.
    GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item);
    std::string line = path + narrow(text);
    std::string flags;
    if (item.fType & MFT_SEPARATOR) flags += ",separator";
    if (item.fState & MFS_CHECKED) flags += ",checked";
    if (item.fState & MFS_DISABLED) flags += ",disabled";
    if (item.hbmpItem != nullptr) flags += ",bitmap";
    // Each flag brings its own leading comma and the first is cut off: ",checked,disabled" becomes
    // "[checked,disabled]".
    if (!flags.empty()) line += " [" + flags.substr(1) + "]";
    record(what, line);
    // The parent's text becomes a prefix, so an item Wrap inside Tools is recorded as
    // "Tools/Wrap".
    if (item.hSubMenu != nullptr) record_menu(what, item.hSubMenu, path + narrow(text) + "/");
  }
}

void record_client(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  // A client rectangle starts at 0,0, so right and bottom are its width and height. A menu bar
  // takes its height from this area.
  record("client", std::to_string(client.right) + "x" + std::to_string(client.bottom));
}

// Presses `key` with the modifiers held, as a key message posted to the window; the keyboard
// state is put back once the program's loop has taken the message.
void press(const Page& page, UINT key, bool ctrl, bool shift, const std::string& name) {
  BYTE before[256] = {};
  GetKeyboardState(before);
  BYTE held[256] = {};
  std::copy(std::begin(before), std::end(before), std::begin(held));
  held[VK_CONTROL] = ctrl ? 0x80 : 0;
  held[VK_LCONTROL] = held[VK_CONTROL];
  held[VK_SHIFT] = shift ? 0x80 : 0;
  held[VK_LSHIFT] = held[VK_SHIFT];
  // A posted key message does not change the thread's keyboard state, so the modifiers have to be
  // put there for code that asks GetKeyState.
  SetKeyboardState(held);
  record("press", name);
  PostMessageW(page.window, WM_KEYDOWN, key, 1);
  // The local array is gone when the delayed callback runs, so the callback shares ownership of a
  // copy.
  auto saved = std::make_shared<std::vector<BYTE>>(std::begin(before), std::end(before));
  page.later(30, [saved] { SetKeyboardState(saved->data()); });
}

// While a popup menu is open: records it and where it opened, then moves down `downs` items
// and chooses that one.
void choose_in_popup(const Page& page, int downs) {
  // "#32768" is the system's window class for popup menus.
  HWND popup = FindWindowW(L"#32768", nullptr);
  if (popup == nullptr || IsWindowVisible(popup) == FALSE) {
    record("popup", "none open");
    return;
  }
  RECT frame{};
  GetWindowRect(popup, &frame);
  // The position is measured from the client area's corner, which makes it independent of where
  // the window stands on the desktop.
  POINT origin{0, 0};
  ClientToScreen(page.window, &origin);
  record("popup-at",
         std::to_string(frame.left - origin.x) + "," + std::to_string(frame.top - origin.y));
  // The message answers the menu's handle.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (auto menu = reinterpret_cast<HMENU>(SendMessageW(popup, kGetMenuOfPopup, 0, 0))) {
    record_menu("popup-item", menu);
  }
  // A newly opened popup has no item selected, so the first Down lands on the first item: 1
  // chooses the first, 2 the second.
  for (int i = 0; i < downs; ++i) PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 1);
  PostMessageW(popup, WM_KEYDOWN, VK_RETURN, 1);
}

// Records the texts of the dialog titled `title` and answers it with OK.
void answer_dialog(const wchar_t* title) {
  HWND dialog = FindWindowW(nullptr, title);
  if (dialog == nullptr) {
    record("dialog", "none open");
    return;
  }
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM) -> BOOL {
        wchar_t text[256] = {};
        GetWindowTextW(child, text, 256);
        wchar_t kind[64] = {};
        GetClassNameW(child, kind, 64);
        // Label controls alone are recorded; button captions are left out.
        if (std::wstring(kind) == L"Static" && text[0] != L'\0')
          record("dialog-text", narrow(text));
        return TRUE;
      },
      0);
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

using PlayStep = std::function<void()>;

// Schedules one step and, after it has run, the next, so a step's own work delays those behind it.
// The callbacks share ownership of the list, which therefore outlives the function that built it.
void run_steps(const Page& page, const std::shared_ptr<std::vector<PlayStep>>& steps,
               std::size_t next) {
  if (next >= steps->size()) return;
  page.later(kStepMs, [page, steps, next] {
    (*steps)[next]();
    run_steps(page, steps, next + 1);
  });
}

}  // namespace

bool menu_play_wanted() {
  wchar_t play[32] = {};
  const DWORD length = GetEnvironmentVariableW(L"QM_STAND_IN_PLAY", play, 32);
  return length > 0 && length < 32 && std::wstring(play) == L"menus";
}

void play_menus(const Page& page, std::function<void()> finish) {
  const auto call = [page](const char* what, std::string_view command, const std::string& body) {
    std::string reply = page.call(command, body);
    record(what, reply);
    return reply;
  };
  // Wraps the options in a creation request and returns the new object's id as text, ready to be
  // pasted into another request's JSON.
  const auto make = [call](const char* what, const std::string& kind, const std::string& options) {
    return rid_of(
        call(what, "plugin:menu|new", R"({"kind":")" + kind + R"(","options":)" + options + "}"));
  };

  call("listen", "plugin:event|listen", R"({"event":"nib://menu","target":"*","handler":7})");
  const std::string shout =
      make("new-shout", "MenuItem",
           R"({"id":"shout","text":"Sh&out","accelerator":"CmdOrCtrl+Shift+K"})");
  const std::string wrap =
      make("new-wrap", "Check", R"({"id":"wrap","text":"Wrap","accelerator":"Ctrl+Alt+W"})");
  // This item is disabled yet has an accelerator, which a later step presses.
  const std::string off =
      make("new-off", "MenuItem",
           R"({"id":"off","text":"Off","enabled":false,"accelerator":"CmdOrCtrl+Shift+O"})");
  const std::string separator = make("new-separator", "Predefined", R"({"item":"Separator"})");
  const std::string copy = make("new-copy", "Predefined", R"({"item":"Copy"})");
  // The literal is split after \x9f because a hex escape takes in all hex digits that follow, and
  // the next letter is an "e".
  const std::string greeting = make("new-greeting", "MenuItem",
                                    "{\"id\":\"greeting\",\"text\":\"Gr\xc3\xbc\xc3\x9f"
                                    "e \xe2\x9c\x93\"}");
  // Two pixels of four bytes each: opaque red, then blue at about half opacity (128 of 255).
  const std::string icon_image =
      rid_of(call("new-image", "plugin:image|new",
                  R"({"rgba":[255,0,0,255,0,0,255,128],"width":2,"height":1})"));
  const std::string iconic =
      make("new-iconic", "Icon", R"({"id":"iconic","text":"Iconic","icon":)" + icon_image + "}");
  const std::string tools =
      make("new-tools", "Submenu",
           R"({"text":"Tools","items":[)" + shout + "," + wrap + "," + off + "," + separator + "," +
               copy + "," + greeting + "," + iconic + "]}");
  const std::string bar = make("new-bar", "Menu", R"({"items":[)" + tools + "]}");
  call("set-window-menu", "plugin:menu|set_as_window_menu", R"({"rid":)" + bar + "}");

  const std::string pick = make("new-pick", "MenuItem", R"({"id":"pick","text":"Pick"})");
  const std::string popup = make("new-popup", "Menu", R"({"items":[)" + pick + "," + copy + "]}");
  const std::string about = make("new-about", "Predefined", R"({"item":"About"})");
  const std::string quit = make("new-quit", "Predefined", R"({"item":"Quit"})");
  const std::string ending =
      make("new-ending", "Menu", R"({"items":[)" + about + "," + quit + "]}");

  auto steps = std::make_shared<std::vector<PlayStep>>();
  steps->push_back([page] {
    record_menu("bar-item", GetMenu(page.window));
    record_client(page.window);
  });
  steps->push_back([page] { press(page, 'K', true, true, "Ctrl+Shift+K"); });
  steps->push_back([page] { press(page, 'O', true, true, "Ctrl+Shift+O"); });
  // This press goes through the page instead of being posted to the window, so the same shortcut
  // is tried along both routes.
  steps->push_back([page] {
    record("press", "Ctrl+Shift+K in the page");
    page.press_in_page('K', "ctrl+shift");
  });
  steps->push_back([page] {
    // Ctrl+Alt arrives as a key message with Alt, as the system sends it.
    BYTE before[256] = {};
    GetKeyboardState(before);
    BYTE held[256] = {};
    std::copy(std::begin(before), std::end(before), std::begin(held));
    held[VK_CONTROL] = held[VK_LCONTROL] = held[VK_MENU] = held[VK_LMENU] = 0x80;
    SetKeyboardState(held);
    record("press", "Ctrl+Alt+W");
    // The value holds a repeat count of one and bit 29, the Alt flag of a system key message.
    PostMessageW(page.window, WM_SYSKEYDOWN, 'W', 1 | (1 << 29));
    auto saved = std::make_shared<std::vector<BYTE>>(std::begin(before), std::end(before));
    page.later(30, [saved] { SetKeyboardState(saved->data()); });
  });
  // Reading the bar again shows whether the shortcut changed the check mark on Wrap.
  steps->push_back([page] { record_menu("bar-after-toggle", GetMenu(page.window)); });
  steps->push_back([page, call, popup] {
    call("popup", "plugin:menu|popup", R"({"rid":)" + popup + R"(,"at":{"x":30,"y":40}})");
    page.later(300, [page] { choose_in_popup(page, 1); });  // "Pick"
  });
  // Empty steps pass the time: with 150 ms a step, the next real one comes about 450 ms after the
  // popup request, behind the choice made at 300 ms.
  steps->push_back([] {});
  steps->push_back([] {});
  steps->push_back([page, call, popup] {
    call("popup-again", "plugin:menu|popup", R"({"rid":)" + popup + R"(,"at":{"x":5,"y":5}})");
    page.later(300, [page] { choose_in_popup(page, 2); });  // "Copy"
  });
  steps->push_back([] {});
  steps->push_back([] {});
  // The about item's dialog, answered with OK; then Quit closes every window. Should the
  // program still run a while later, the play closes it as usual.
  steps->push_back([page, call, ending] {
    call("popup-ending", "plugin:menu|popup", R"({"rid":)" + ending + R"(,"at":{"x":5,"y":5}})");
    page.later(300, [page] { choose_in_popup(page, 1); });  // "About quillmere"
  });
  steps->push_back([] {});
  steps->push_back([] {});
  steps->push_back([] { answer_dialog(L"About quillmere"); });
  steps->push_back([page, call, ending] {
    call("popup-ending", "plugin:menu|popup", R"({"rid":)" + ending + R"(,"at":{"x":5,"y":5}})");
    page.later(300, [page] { choose_in_popup(page, 2); });  // "Quit"
  });
  // The steps return at once after scheduling, so this wait gives Quit three seconds to take
  // effect before finish is called.
  steps->push_back([page, finish = std::move(finish)] { page.later(3000, finish); });
  run_steps(page, steps, 0);
}

}  // namespace stand_in
