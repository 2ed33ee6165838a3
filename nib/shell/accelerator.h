#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace nib {

// A keyboard shortcut of a menu item: modifiers and one key. `key` is canonical: an upper-case
// letter, a digit, "F1" to "F24", or a name of kAcceleratorKeyNames ("Enter", "Plus", ...).
struct Accelerator {
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
  bool super = false;
  std::string key;

  // The canonical text, e.g. "Ctrl+Shift+K".
  std::string text() const;
  friend bool operator==(const Accelerator&, const Accelerator&) = default;
};

// Parses accelerator text such as "CmdOrCtrl+Shift+K": modifiers (any letter case) CmdOrCtrl,
// CommandOrControl, Ctrl, Control, Alt, Option, Shift, Super, Cmd, Command, Meta, then exactly
// one key: a letter, a digit, F1-F24, a key name (Space, Enter, Return, Tab, Backspace, Delete,
// Escape, Esc, Insert, Home, End, PageUp, PageDown, Up, Down, Left, Right, Plus, Minus, ...) or
// one of the marks - = , . / ; ' ` [ ] \. On this platform the command key is Ctrl and Super
// is the logo key. Answers the accelerator or the reason it is not one.
std::variant<Accelerator, std::string> parse_accelerator(std::string_view text);

}  // namespace nib
