/*
 * Turns shortcut text into an Accelerator and an Accelerator back into canonical text.
 * parse_accelerator cuts its input at the "+" signs, sets a flag through modifier_flag for each
 * part before the last, and resolves the last part with canonical_key, which tries letters, digits
 * and function keys before the kKeys table. Names are compared in lower case, and the first part
 * that doesn't fit ends the parse with an error text.
 */
#include "nib/shell/accelerator.h"

#include <array>
#include <utility>
#include <vector>

#include "nib/text/ascii_case.h"

namespace nib {
namespace {

// Key names and marks as written, lower case, and their canonical form.
constexpr std::array<std::pair<std::string_view, std::string_view>, 38> kKeys{{
    {"space", "Space"},
    {"enter", "Enter"},
    {"return", "Enter"},
    {"tab", "Tab"},
    {"backspace", "Backspace"},
    {"delete", "Delete"},
    {"escape", "Escape"},
    {"esc", "Escape"},
    {"insert", "Insert"},
    {"home", "Home"},
    {"end", "End"},
    {"pageup", "PageUp"},
    {"pagedown", "PageDown"},
    {"up", "Up"},
    {"down", "Down"},
    {"left", "Left"},
    {"right", "Right"},
    {"plus", "Plus"},
    {"minus", "Minus"},
    {"-", "Minus"},
    {"equal", "Equal"},
    {"=", "Equal"},
    {"comma", "Comma"},
    {",", "Comma"},
    {"period", "Period"},
    {".", "Period"},
    {"slash", "Slash"},
    {"/", "Slash"},
    {"semicolon", "Semicolon"},
    {";", "Semicolon"},
    {"quote", "Quote"},
    {"'", "Quote"},
    {"backquote", "Backquote"},
    {"`", "Backquote"},
    {"[", "BracketLeft"},
    {"]", "BracketRight"},
    {"\\", "Backslash"},
    {"backslash", "Backslash"},
}};

// Keeps empty parts, which parse_accelerator needs to recognise the plus key: "Ctrl++" gives
// "Ctrl", "" and "". There is at least one part even for empty text, so back() is valid on the
// result.
std::vector<std::string_view> split_plus(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t plus = text.find('+', start);
    if (plus == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, plus - start));
    start = plus + 1;
  }
}

// An empty result means that the token is no key.
std::string canonical_key(std::string_view token) {
  const std::string name = ascii_lower(token);
  if (name.size() == 1 &&
      ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9'))) {
    return std::string(1, name[0] >= 'a' ? static_cast<char>(name[0] - 'a' + 'A') : name[0]);
  }
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
    int number = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') {
        return {};
      }
      number = number * 10 + (c - '0');
    }
    // The second character may not be "0", so "f5" gives "F5", while "f05", "f0" and "f25" are
    // refused.
    return number >= 1 && number <= 24 && name[1] != '0' ? "F" + std::to_string(number)
                                                         : std::string();
  }
  for (const auto& [written, canonical] : kKeys) {
    if (written == name) {
      return std::string(canonical);
    }
  }
  return {};
}

// Expects a lower-case name. The pointer leads into `accelerator`, so the caller can both test and
// set the flag; null means no modifier.
bool* modifier_flag(Accelerator& accelerator, const std::string& name) {
  if (name == "cmdorctrl" || name == "commandorcontrol" || name == "ctrl" || name == "control") {
    return &accelerator.ctrl;
  }
  if (name == "alt" || name == "option") {
    return &accelerator.alt;
  }
  if (name == "shift") {
    return &accelerator.shift;
  }
  if (name == "super" || name == "cmd" || name == "command" || name == "meta") {
    return &accelerator.super;
  }
  return nullptr;
}

}  // namespace

// The order is fixed whatever order was parsed: "shift+ctrl+k" comes out as "Ctrl+Shift+K".
std::string Accelerator::text() const {
  std::string result;
  for (const auto& [on, name] : {std::pair{ctrl, "Ctrl+"}, std::pair{alt, "Alt+"},
                                 std::pair{shift, "Shift+"}, std::pair{super, "Super+"}}) {
    if (on) {
      result += name;
    }
  }
  return result + key;
}

std::variant<Accelerator, std::string> parse_accelerator(std::string_view text) {
  // "Ctrl++" names the plus key: a trailing empty part after "+" is the key "+".
  std::vector<std::string_view> parts = split_plus(text);
  // "Ctrl++" shrinks from three parts to "Ctrl" and "plus"; a lone "+" becomes just "plus".
  if (parts.size() >= 2 && parts.back().empty() && parts[parts.size() - 2].empty()) {
    parts.pop_back();
    parts.back() = "plus";
  }
  Accelerator accelerator;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    if (parts[i].empty()) {
      return std::string("an empty part between \"+\" signs");
    }
    bool* flag = modifier_flag(accelerator, ascii_lower(parts[i]));
    if (flag == nullptr) {
      return "\"" + std::string(parts[i]) + "\" is not a modifier";
    }
    // Aliases share a flag, so "Ctrl+Control+K" is refused here too.
    if (*flag) {
      return "the modifier \"" + std::string(parts[i]) + "\" is given twice";
    }
    *flag = true;
  }
  // Reached by empty text and by a single trailing "+", as in "Ctrl+".
  if (parts.back().empty()) {
    return std::string("no key");
  }
  accelerator.key = canonical_key(parts.back());
  if (accelerator.key.empty()) {
    // Tells "Ctrl+Shift", which ends in a modifier, from a misspelt key.
    return modifier_flag(accelerator, ascii_lower(parts.back())) != nullptr
               ? std::string("no key after the modifiers")
               : "\"" + std::string(parts.back()) + "\" is not a key";
  }
  return accelerator;
}

}  // namespace nib
