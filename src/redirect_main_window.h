#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "nib/shell/app.h"

namespace quillmere {

// "window.location.replace('" + HOSTED_APP_URL + "')": navigates the page to the hosted
// application in place of the page's own history entry.
std::string redirect_script();

// The same script for another address on the hosted application (a link's), which the caller
// has made safe to stand between single quotes (nib::link_address does).
std::string redirect_script(std::string_view address);

// The setup hook: has the web view of the window "main" replace its start page with the hosted
// application. Fatal (exit status 101) when there is no web-view window "main"; a script that
// cannot be evaluated is ignored. Always returns success.
std::optional<std::string> redirect_main_window(nib::App& app);

// The setup hook of a start with a link: as redirect_main_window, to the link's address.
nib::SetupHook redirect_main_window_to(std::string_view address);

// Where a later start's link sends the running window: a new navigation to the link's address.
// Nothing happens for an argument that is not a link of `scheme`.
void open_link_in_main_window(nib::App& app, std::string_view argument, std::string_view scheme);

}  // namespace quillmere
