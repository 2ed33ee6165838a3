#pragma once

#include <windows.h>

namespace nib::win32 {

// The accelerators of a window's menu bar, kept with the top-level window so that keys reach
// them wherever in the window the keyboard focus is. Keys pressed in the host's own windows are
// translated by the event loop before they are dispatched; keys pressed while the web view has
// focus never reach the loop (the engine owns that window), so the engine's key report calls
// press_menu_accelerator() for them.

// Sets the table of `window` (nullptr: none). The caller keeps owning the table.
void set_menu_accelerators(HWND window, HACCEL table);

// For the event loop: runs the menu item whose accelerator `message` (a key message to any
// window inside a top-level window with a table) presses, and answers whether it did; the
// message is then not dispatched.
bool translate_menu_accelerator(MSG& message);

// For the engine's report of a key pressed while the page has focus: `key_message` is
// WM_KEYDOWN or WM_SYSKEYDOWN (Alt held), `virtual_key` and `key_data` as in that message;
// the modifiers are those held now. Runs the menu item of `window`'s menu bar whose accelerator
// this is and answers true (the engine then drops the key), or answers false.
bool press_menu_accelerator(HWND window, UINT key_message, UINT virtual_key, LPARAM key_data);

}  // namespace nib::win32
