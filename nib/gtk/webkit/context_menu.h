#pragma once

#include <webkit2/webkit2.h>

namespace nib::gtk {

// Takes out of the engine's context menu the entries a one-window application has no use for:
// opening a link in place of its click, opening a link, image, frame, video or audio in a new
// window, and the inspector. Copy, paste,
// spelling suggestions, saving images and links and the media controls stay.
void remove_window_entries(WebKitContextMenu* menu);

}  // namespace nib::gtk
