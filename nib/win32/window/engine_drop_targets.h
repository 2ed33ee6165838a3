#pragma once

#include <windows.h>

#include <string>

#include "nib/shell/platform_host.h"

namespace nib::win32 {

// The engine's own child windows cover the window's client area and take drops themselves, so
// the window's drop target never sees a file dropped on the page. For outside file drops to
// reach the host's drag events as the page's own drag-and-drop events do, the drop target of
// each descendant of `window` that has one is replaced by one that reports file drags to the
// host and hands every call on to the engine's own target (nib/browsing/file_drop.h). Children
// already handled are left as they are, so this may run again whenever the engine may have made
// new ones (a new document, a recreated engine).
void forward_engine_drops(HWND window, PlatformHost& host, const std::string& window_label);

}  // namespace nib::win32
