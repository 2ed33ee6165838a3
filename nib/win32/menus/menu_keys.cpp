/*
 * Turns the program's accelerators into entries of a system accelerator table. The key name is
 * resolved to a virtual-key code first, then the modifiers become flag bits beside it. A key
 * without a code gives no entry at all.
 */
#include "nib/win32/menus/menu_keys.h"

#include <array>
#include <string_view>
#include <utility>

namespace nib::win32 {
namespace {

// Virtual keys of the accelerator keys that are not a letter, a digit or F1-F24.
constexpr std::array<std::pair<std::string_view, WORD>, 27> kKeyCodes{{
    {"Space", VK_SPACE},       {"Enter", VK_RETURN},
    {"Tab", VK_TAB},           {"Backspace", VK_BACK},
    {"Delete", VK_DELETE},     {"Escape", VK_ESCAPE},
    {"Insert", VK_INSERT},     {"Home", VK_HOME},
    {"End", VK_END},           {"PageUp", VK_PRIOR},
    {"PageDown", VK_NEXT},     {"Up", VK_UP},
    {"Down", VK_DOWN},         {"Left", VK_LEFT},
    {"Right", VK_RIGHT},       {"Plus", VK_OEM_PLUS},
    {"Minus", VK_OEM_MINUS},   {"Equal", VK_OEM_PLUS},  // "=" and "+" share one key
    {"Comma", VK_OEM_COMMA},   {"Period", VK_OEM_PERIOD},
    {"Slash", VK_OEM_2},       {"Semicolon", VK_OEM_1},
    {"Quote", VK_OEM_7},       {"Backquote", VK_OEM_3},
    {"BracketLeft", VK_OEM_4}, {"BracketRight", VK_OEM_6},
    {"Backslash", VK_OEM_5},
}};

constexpr int kLastFunctionKey = 24;

}  // namespace

std::optional<WORD> virtual_key_of(const std::string& key) {
  if (key.size() == 1 && ((key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= '0' && key[0] <= '9'))) {
    return static_cast<WORD>(key[0]);  // letters and digits are their own codes
  }
  // "F" alone was taken as a letter above. Refusing a leading zero keeps "F0" and "F05" from
  // passing as function keys.
  if (key.size() >= 2 && key[0] == 'F' && key[1] != '0') {
    int number = 0;
    for (std::size_t i = 1; i < key.size(); ++i) {
      if (key[i] < '0' || key[i] > '9') {
        // Zero marks the name as not a number, so the range check below fails and the name goes on
        // to the table lookup.
        number = 0;
        break;
      }
      number = number * 10 + (key[i] - '0');
    }
    // "F12" reads as 1, then 12, and gives VK_F1 + 11. "F25" is out of range, matches no table
    // name either and ends as nothing.
    if (number >= 1 && number <= kLastFunctionKey) {
      return static_cast<WORD>(VK_F1 + number - 1);
    }
  }
  for (const auto& [name, code] : kKeyCodes) {
    if (name == key) {
      return code;
    }
  }
  return std::nullopt;
}

std::optional<ACCEL> accelerator_entry(const Accelerator& accelerator, WORD command) {
  const std::optional<WORD> key = virtual_key_of(accelerator.key);
  if (!key || accelerator.super) {
    return std::nullopt;
  }
  // FVIRTKEY makes the system read the entry's key as a virtual-key code; without it the key would
  // be taken as a character code.
  BYTE flags = FVIRTKEY;
  flags |= accelerator.ctrl ? FCONTROL : 0;
  flags |= accelerator.alt ? FALT : 0;
  flags |= accelerator.shift ? FSHIFT : 0;
  return ACCEL{flags, *key, command};
}

}  // namespace nib::win32
