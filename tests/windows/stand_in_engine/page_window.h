#pragma once

#include <windows.h>

namespace stand_in {

// The engine's child window that shows the page. Like the real engine's, it belongs to another
// process (the stand-in's page process, page_process.cpp), covers the web view's window as its
// child, and carries a drop target registered in that process, which stands for the page.
// Records "page-window" with "drops registered by another process" (or what failed); answers
// the window, or nothing when it could not be made.
HWND make_page_window(HWND parent);

// The controller closed: its page window goes, and its process ends.
void close_page_window(HWND page);

// The controller's external-drop switch (put_AllowExternalDrop; on by default), for every page
// window.
void allow_external_drops(bool allowed);

// The message that carries the switch to a page window (wparam: allowed).
inline constexpr UINT kAllowExternalDrops = WM_APP + 0x51;
// The page process's report that its window is made (page_process.cpp).
inline constexpr UINT kPageWindowMade = WM_APP + 0x52;
inline constexpr LPARAM kDropsRegistered = 1;

}  // namespace stand_in
