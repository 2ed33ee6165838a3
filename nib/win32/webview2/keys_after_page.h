#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string_view>

#include "nib/browsing/view_keys.h"

namespace nib::win32 {

// A key as both the engine's key event and the page's keydown name it: the Windows virtual-key
// code (which the page's keyCode equals for F5 and the letters) and the modifiers held.
struct PressedKey {
  unsigned key_code = 0;
  KeyModifiers modifiers;
};

// The engine raises its key event before the page has the key, and never tells the program
// afterwards whether the page prevented the key's default. So the program lets a key that acts
// after the page (ViewShortcut::after_page) through to the page with the engine's own action
// off, and remembers it here; a document script of the program reports each such key the page
// left alone once every handler of the page has run (accelerator_keys.cpp), and only a reported
// key that was pressed acts. The page's reports come in the order of the keys, and a key the
// page kept is never reported: a report forgets the keys pressed before the one it names.
class KeysAfterPage {
 public:
  static constexpr std::size_t kRemembered = 8;  // the oldest is forgotten beyond these

  void pressed(const PressedKey& key);
  // Whether `key` was pressed and is still waiting for the page's report; it is then forgotten,
  // with every key pressed before it.
  bool left_alone(const PressedKey& key);

 private:
  std::deque<PressedKey> waiting_;
};

// The key of the page's report, a web message {"leftAlone": {"keyCode": 82, "ctrl": true,
// "shift": false, "alt": false, "meta": false}} as JSON; nothing for any other message.
std::optional<PressedKey> key_left_alone(std::string_view message_json);

}  // namespace nib::win32
