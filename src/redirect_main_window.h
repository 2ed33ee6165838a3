#pragma once

#include <optional>
#include <string>

#include "nib/shell/app.h"

namespace quillmere {

// "window.location.replace('" + HOSTED_APP_URL + "')": navigates the page to the hosted
// application in place of the page's own history entry.
std::string redirect_script();

// The setup hook: has the web view of the window "main" replace its start page with the hosted
// application. Fatal (exit status 101) when there is no web-view window "main"; a script that
// cannot be evaluated is ignored. Always returns success.
std::optional<std::string> redirect_main_window(nib::App& app);

}  // namespace quillmere
