#pragma once

#include <optional>
#include <string_view>

namespace quillmere {

// Starts quillmere: assembles the application (setup hook redirect_main_window, the opener
// service), builds the application context on its own thread and runs the application. Returns
// never in practice: the process ends with status 0 when the window closes, or 101 on a fatal
// start-up error.
//
// `argument` is the command line's one argument, when it has exactly one; it is read only when
// the build has a link scheme, and then only as a link of that scheme. With one running copy
// (QM_SINGLE_INSTANCE), a start that finds the app running hands the argument over and ends
// with status 0 before anything else starts.
void run(std::optional<std::string_view> argument = std::nullopt);

}  // namespace quillmere
