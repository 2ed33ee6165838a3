#pragma once

#include <webkit2/webkit2.h>

namespace nib::gtk {

// Hands files dragged from other programs (a file manager) onto the web view to the page, as a
// browser does: the page's "drop" event lists them in dataTransfer.files (and items) with their
// names, types and contents, and dataTransfer.types includes "Files" while such a drag is over
// the page. This engine keeps file access out of every DataTransfer its pages get, whatever it
// is offered and however it is set up, though it reads the dropped addresses itself; so the
// program reads the dropped regular files (up to kDroppedBytesLimit in all) and gives their
// contents, never their paths, to the top document just before the engine delivers the drop.
// Drags that start in the page itself are left alone. Lives as long as the view.
void hand_dropped_files_to_page(WebKitWebView* view);

// The most bytes handed to the page for one drop; files beyond it are left out.
inline constexpr gsize kDroppedBytesLimit = gsize{64} * 1024 * 1024;

}  // namespace nib::gtk
