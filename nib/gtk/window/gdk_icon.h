#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "nib/core/image.h"
#include "nib/gtk/system/gobject_ref.h"

namespace nib::gtk {

// A pixbuf showing the picture without copying it (the picture is constant data). Nothing for an
// empty picture or one whose byte count does not match its size.
GObjectRef<GdkPixbuf> pixbuf_of(const Image& image);

}  // namespace nib::gtk
