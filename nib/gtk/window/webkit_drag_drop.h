#pragma once

#include <gtk/gtk.h>

#include <string>

#include "nib/shell/platform_host.h"

namespace nib::gtk {

// Reports files dragged from other programs onto the web view to the host as window events:
// enter with the paths, over, drop with the paths, leave. It only watches: the engine takes the
// drag as ever, so the page gets its own drag-and-drop events with the files (the web view
// refuses the engine's opening of a dropped file as a page, see nib/browsing/file_drop.h). The
// paths are read from the file list the engine asks for. Drags that carry no file list, and
// drags that start in the page itself, are not reported. Lives as long as the widget.
void report_file_drops(GtkWidget* view, PlatformHost& host, std::string window_label);

}  // namespace nib::gtk
