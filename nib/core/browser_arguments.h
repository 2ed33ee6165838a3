#pragma once

#include <string>

#include "nib/core/window_definition.h"

namespace nib {

// The additional browser arguments a WebView2 environment is created with for a window: the
// definition's own, exactly as given, when it names any; otherwise the features the framework
// turns off, the autoplay policy (media may start without a gesture), and the definition's
// proxy when it names one.
std::string additional_browser_arguments(const WindowDefinition& definition);

}  // namespace nib
