#pragma once

#include "nib/shell/context.h"

namespace quillmere {

// quillmere's application context, from data compiled into the program: the configuration
// record, package identity, default window icon, embedded start page, the access authority made
// from the permission catalogue and the main window's resolved grants, and the start page's
// background colours. Throws only when the compiled-in data is unusable.
nib::Context make_app_context();

}  // namespace quillmere
