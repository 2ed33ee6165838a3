#pragma once

#include "nib/shell/context.h"

namespace quillmere {

// Runs make_app_context() on a thread of its own named "app-context" with an 8 MiB stack, joins
// it and returns the context. Fatal (exit status 101) when the thread cannot be created or
// make_app_context() fails on it; nothing else of start-up runs then.
nib::Context make_app_context_on_thread();

}  // namespace quillmere
