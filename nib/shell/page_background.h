#pragma once

#include "nib/core/window_definition.h"

namespace nib {

// The colour a window and its web view are painted in before the first page draws, by the
// system's colour-scheme preference. An application gives its start page's background here so
// that no flash of another colour shows while the page loads.
struct PageBackground {
  Color light{255, 255, 255, 255};
  Color dark{255, 255, 255, 255};
};

}  // namespace nib
