#pragma once

#include <windows.h>

namespace stand_in {

// The engine's child window that shows the page. Like the engine's own, it covers the web view's
// window and has a drop target of its own, which stands for the page: it records what the page
// receives of a file drag from another program ("page-drag-enter", "page-drag-over",
// "page-drop" with the path, "page-drag-leave") and takes the file only while the controller
// allows external drops.
HWND make_page_window(HWND parent);

// The controller's external-drop switch (put_AllowExternalDrop; on by default).
void allow_external_drops(bool allowed);

}  // namespace stand_in
