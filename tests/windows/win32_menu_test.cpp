// The system menus built from menu trees: labels (shown as written, accelerator text after a
// tab), states, command ids and the accelerator table; the keys an accelerator binds; and
// accelerators pressed anywhere in a window reaching its menu bar's items, from the event loop
// and from the engine's key report. Run under Wine.

#include "nib/win32/menus/win32_menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "nib/win32/menus/menu_accelerators.h"
#include "nib/win32/menus/menu_keys.h"

namespace nib::win32 {
namespace {

std::shared_ptr<MenuNode> item(MenuKind kind, std::uint64_t rid, std::string text) {
  auto node = std::make_shared<MenuNode>();
  node->kind = kind;
  node->rid = rid;
  node->text = std::move(text);
  return node;
}

// std::get throws when parse_accelerator returns its other alternative, so a mistyped accelerator
// in a test fails there instead of carrying on with an empty value.
Accelerator accelerator(const char* text) {
  return std::get<Accelerator>(parse_accelerator(text));
}

// The buffer starts zeroed, so a position with no item gives an empty label; labels over 127
// characters come back cut short.
std::wstring label_at(HMENU menu, UINT position) {
  wchar_t text[128] = {};
  GetMenuStringW(menu, position, text, 128, MF_BYPOSITION);
  return text;
}

TEST(MenuKeys, AcceleratorKeysBindTheirVirtualKeys) {
  // An empty optional means the key has no virtual key. F0 and F25 sit just outside the valid
  // range F1 to F24 and check both of its ends.
  const std::vector<std::pair<const char*, std::optional<WORD>>> cases{
      {"K", 'K'},
      {"7", '7'},
      {"F1", VK_F1},
      {"F24", VK_F24},
      {"F25", {}},
      {"F0", {}},
      {"Enter", VK_RETURN},
      {"PageDown", VK_NEXT},
      {"Plus", VK_OEM_PLUS},
      {"Minus", VK_OEM_MINUS},
      {"Backslash", VK_OEM_5},
      {"Nope", {}},
  };
  for (const auto& [key, code] : cases) {
    EXPECT_EQ(virtual_key_of(key), code) << key;
  }
  const auto entry = accelerator_entry(accelerator("CmdOrCtrl+Alt+Shift+F5"), 7);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->fVirt, FVIRTKEY | FCONTROL | FALT | FSHIFT);
  EXPECT_EQ(entry->key, VK_F5);
  EXPECT_EQ(entry->cmd, 7);
  EXPECT_FALSE(accelerator_entry(accelerator("Super+K"), 7));  // the system keeps the logo key
}

// Ids count up from the 100 given to the constructor, and only items that can be chosen take one:
// Open 100, Wrap 101, Off 102, Quit 103. Neither the submenu nor the separator uses up a number,
// so 99 and 104 lie just outside the range.
TEST(Win32Menu, ShowsTheTreeAndNumbersItsItems) {
  MenuNode bar;
  bar.kind = MenuKind::menu;
  auto file = item(MenuKind::submenu, 1, "File & Co");
  auto open = item(MenuKind::normal, 2, "Open");
  open->accelerator = accelerator("Ctrl+O");
  auto check = item(MenuKind::check, 3, "Wrap");
  check->checked = true;
  auto off = item(MenuKind::normal, 4, "Off");
  off->enabled = false;
  off->accelerator = accelerator("Ctrl+Shift+O");
  // Its predefined field keeps the default value, which the menu is expected to show as a
  // separator.
  auto separator = item(MenuKind::predefined, 5, "");
  auto quit = item(MenuKind::predefined, 6, "Quit");
  quit->predefined = PredefinedItem::quit;
  file->items = {open, check, off, separator, quit};
  bar.items = {file};

  const Win32Menu menu(bar, Win32Menu::Kind::bar, USER_DEFAULT_SCREEN_DPI, 100);
  ASSERT_EQ(GetMenuItemCount(menu.handle()), 1);
  // Windows reads a single ampersand in a label as the mark of a mnemonic, so the menu must double
  // it for one to be shown.
  EXPECT_EQ(label_at(menu.handle(), 0), L"File && Co");
  HMENU items = GetSubMenu(menu.handle(), 0);
  // This has to stop the test on a wrong count: GetMenuState returns all bits set for a missing
  // item, which would satisfy the flag checks below.
  ASSERT_EQ(GetMenuItemCount(items), 5);
  EXPECT_EQ(label_at(items, 0), L"Open\tCtrl+O");
  EXPECT_EQ(GetMenuItemID(items, 0), 100U);
  EXPECT_EQ(GetMenuState(items, 1, MF_BYPOSITION) & MF_CHECKED, MF_CHECKED);
  EXPECT_EQ(GetMenuState(items, 2, MF_BYPOSITION) & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(GetMenuState(items, 3, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);

  ASSERT_NE(menu.choice(101), nullptr);
  EXPECT_EQ(menu.choice(101)->rid, 3U);
  EXPECT_EQ(menu.choice(103)->predefined, PredefinedItem::quit);
  EXPECT_EQ(menu.choice(99), nullptr);
  EXPECT_EQ(menu.choice(104), nullptr);

  // Only enabled items bind their keys.
  HACCEL table = menu.make_accelerator_table();
  ASSERT_NE(table, nullptr);
  // Room for more than the one expected entry lets a wrongly bound item show up in the count. Off
  // also uses the O key, so the command id is what proves the entry belongs to Open.
  ACCEL entries[4] = {};
  ASSERT_EQ(CopyAcceleratorTableW(table, entries, 4), 1);
  EXPECT_EQ(entries[0].key, 'O');
  EXPECT_EQ(entries[0].cmd, 100);
  DestroyAcceleratorTable(table);
}

// A window with a child, as the program's window holds the web view, recording the commands
// it gets.
class AcceleratorWindow : public ::testing::Test {
 protected:
  // Static because the window procedure has no fixture object to reach; SetUp empties it so that
  // one test's commands don't leak into the next.
  static inline std::vector<WPARAM> commands;

  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_COMMAND) commands.push_back(wparam);
    return DefWindowProcW(window, message, wparam, lparam);
  }

  void SetUp() override {
    commands.clear();
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"menu-test-window";
    // Repeated for every test. Once the class exists in the process the call fails harmlessly, and
    // the window is created from the earlier registration.
    RegisterClassW(&window_class);
    window = CreateWindowW(L"menu-test-window", L"menus", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                           nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    child = CreateWindowW(L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, window, nullptr,
                          GetModuleHandleW(nullptr), nullptr);
    ACCEL entry{FVIRTKEY | FCONTROL | FSHIFT, 'K', 42};
    table = CreateAcceleratorTableW(&entry, 1);
    set_menu_accelerators(window, table);
  }

  // The table is detached from the window before it is destroyed, so the window never refers to a
  // freed handle. Destroying the window takes the child with it, and the keys are released for the
  // next test.
  void TearDown() override {
    set_menu_accelerators(window, nullptr);
    DestroyAcceleratorTable(table);
    DestroyWindow(window);
    hold(false);
  }

  // Sets the calling thread's key state, where the high bit 0x80 means held down. Accelerator
  // matching reads the modifiers from there, since the key messages themselves don't carry them.
  // All other keys become released.
  static void hold(bool ctrl_shift) {
    BYTE keys[256] = {};
    keys[VK_CONTROL] = keys[VK_SHIFT] = ctrl_shift ? 0x80 : 0;
    SetKeyboardState(keys);
  }

  HWND window = nullptr;
  HWND child = nullptr;
  HACCEL table = nullptr;
};

TEST_F(AcceleratorWindow, KeysInAChildWindowRunTheTopWindowsItems) {
  hold(true);
  MSG pressed{child, WM_KEYDOWN, 'K', 1, 0, {}};
  EXPECT_TRUE(translate_menu_accelerator(pressed));
  MSG other{child, WM_KEYDOWN, 'J', 1, 0, {}};
  EXPECT_FALSE(translate_menu_accelerator(other));
  MSG released{child, WM_KEYUP, 'K', 1, 0, {}};
  EXPECT_FALSE(translate_menu_accelerator(released));
  hold(false);
  MSG bare{child, WM_KEYDOWN, 'K', 1, 0, {}};
  EXPECT_FALSE(translate_menu_accelerator(bare));
  // Of the four messages only the first may send a command. The low word is the item's id and the
  // high word 1 marks an accelerator as the source, so the value is 65536 + 42 = 65578.
  EXPECT_EQ(commands, std::vector<WPARAM>{MAKEWPARAM(42, 1)});
}

TEST_F(AcceleratorWindow, TheEnginesKeyReportRunsTheItem) {
  hold(true);
  EXPECT_TRUE(press_menu_accelerator(window, WM_KEYDOWN, 'K', 1));
  EXPECT_FALSE(press_menu_accelerator(window, WM_KEYDOWN, 'L', 1));
  // With the table detached, the same key and modifiers that matched above must be reported as
  // unhandled.
  set_menu_accelerators(window, nullptr);
  EXPECT_FALSE(press_menu_accelerator(window, WM_KEYDOWN, 'K', 1));
  EXPECT_EQ(commands, std::vector<WPARAM>{MAKEWPARAM(42, 1)});
}

}  // namespace
}  // namespace nib::win32
