#pragma once

#include <webkit2/webkit2.h>

namespace nib::gtk {

// How the web views draw, chosen once per process before the first web context exists.
//
// With a GPU (a DRM render node exists) the engine composites on it: smooth scrolling,
// animation and WebGL cost the CPU nothing. Without one (virtual machines, remote and headless
// displays) Mesa would composite on the CPU: on a 1200x800 window that costs about 100 MiB of
// memory and start-up time while drawing the same pixels as the engine's non-composited path.
// There compositing is off, and so is the DMA-BUF renderer, which exists only to hand GPU
// buffers from the web process to this one: initialising it loads Mesa and LLVM into this
// process (about 170 ms of CPU before the first web view can start). The engine reads that
// switch from WEBKIT_DISABLE_DMABUF_RENDERER; a value the user has set is left as it is.
WebKitHardwareAccelerationPolicy choose_rendering_mode();

}  // namespace nib::gtk
