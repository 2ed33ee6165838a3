#pragma once

#include <gtk/gtk.h>

#include <string>

#include "nib/shell/platform_host.h"

namespace nib::gtk {

// Takes files dragged from other programs onto the web view away from the engine (which would
// otherwise open a dropped file as a page) and reports the drag to the host as window events:
// enter with the paths, over, drop with the paths, leave. Drags that carry no file list, and
// drags that start in the page itself, stay the engine's. Lives as long as the widget.
void report_file_drops(GtkWidget* view, PlatformHost& host, std::string window_label);

}  // namespace nib::gtk
