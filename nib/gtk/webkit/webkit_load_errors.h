#pragma once

#include <optional>
#include <string_view>

#include "nib/browsing/load_failure.h"

namespace nib::gtk {

// The failure kind of a main-frame load that ended with the engine's error `domain` (the error
// quark's name, e.g. "g-io-error-quark", "WebKitNetworkError") and `code`, from GLib's and
// WebKit's public error enumerations. Nothing for loads the page itself ended or turned into
// something else: a cancelled load, a navigation the policy stopped (a download, a "204 No
// Content" answer), a content type handed to a plugin.
std::optional<PageFailure> classify_load_failure(std::string_view domain, int code);

}  // namespace nib::gtk
