#pragma once

#include <string_view>

#include "nib/shell/page_background.h"
#include "nib/shell/platform_window.h"

namespace nib::win32 {

// The web view a Win32Window holds, as the window sees it: what it tells the web view when its
// own state changes.
class HostedWebview : public PlatformWebview {
 public:
  // The client area changed size: fill it again.
  virtual void fit_to_window() = 0;
  // The window moved on the screen, so pop-ups the engine places (lists, IME candidates) follow.
  virtual void window_moved() = 0;
  // The window was activated or focused: the keyboard goes on to the page. False while there is
  // no page to take it yet.
  virtual bool take_focus() = 0;
  // The colour shown beneath the page before it paints (the theme changed).
  virtual void show_background(Color color) = 0;
  // Runs an editing command of the engine ("copy", "cut", "paste", "selectAll", "undo",
  // "redo") on what has focus in the page, as its keyboard shortcut would (a menu's item asked).
  virtual void run_editing_command(std::string_view command) = 0;
  // The window was asked to close. True when the page has its say first: the web view then has
  // the window closed once the page agrees. False when the window closes at once.
  virtual bool request_close() { return false; }
  // The session is ending: the window closes without asking the page. True when the window is to
  // close now; false when it is closing already.
  virtual bool end_session() { return true; }
};

}  // namespace nib::win32
