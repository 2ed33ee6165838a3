#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

namespace stand_in {

// What a scripted play may do as the page the stand-in shows.
struct Page {
  HWND window = nullptr;  // the program's window, parent of the web view
  // Calls a command (its key, e.g. "plugin:menu|new") from the local origin with a JSON body;
  // answers "ok <body>" or "failed <status> <body>".
  std::function<std::string(std::string_view command, std::string_view body)> call;
  // A key pressed while the page has focus, as the engine reports it; `modifiers` names the keys
  // held ("ctrl", "shift", "alt").
  std::function<void(UINT virtual_key, const std::string& modifiers)> press_in_page;
  // Runs work on the program's event loop after a while.
  std::function<void(unsigned milliseconds, std::function<void()>)> later;
};

}  // namespace stand_in
