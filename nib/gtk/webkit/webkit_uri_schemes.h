#pragma once

#include <webkit2/webkit2.h>

#include "nib/shell/platform_host.h"

namespace nib::gtk {

// Registers the application-private scheme "nib" (the embedded files, answered by the host's
// asset serving) and the channel scheme "nib-ipc" (page calls, answered by the host's command
// channel) on the web context. Both are secure (no mixed-content blocking from https pages) and
// CORS-enabled; "nib" is also local, so remote pages can neither frame nor load it. "nib-ipc"
// is not local: remote pages must reach it to receive their refusals.
void register_uri_schemes(WebKitWebContext* context, PlatformHost& host);

}  // namespace nib::gtk
