#pragma once

#include <optional>
#include <string>
#include <vector>

#include "nib/core/window_definition.h"

namespace nib {

// The additional browser arguments a WebView2 environment is created with for a window: the
// definition's own, exactly as given, when it names any; otherwise the features the framework
// turns off, the autoplay policy (media may start without a gesture), and the definition's
// proxy when it names one.
std::string additional_browser_arguments(const WindowDefinition& definition);

// Every window's engine keeps its data in the application's one data folder, and the engine
// refuses a second environment in that folder with other browser arguments. Answers why a
// configuration whose windows ask for different arguments cannot be built, naming the first two
// such windows; nothing when all windows agree.
std::optional<std::string> browser_arguments_conflict(const std::vector<WindowDefinition>& windows);

}  // namespace nib
