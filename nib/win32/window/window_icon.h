#pragma once

#include <windows.h>

#include "nib/core/image.h"

namespace nib::win32 {

// A window icon made from an RGBA picture (straight alpha, top row first); null when the
// picture is empty or the system refuses it. The caller destroys it with DestroyIcon.
HICON icon_from_image(const Image& image);

}  // namespace nib::win32
