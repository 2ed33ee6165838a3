#pragma once

namespace quillmere {

// Starts quillmere: assembles the application (setup hook redirect_main_window, the opener
// service), builds the application context on its own thread and runs the application. Returns
// never in practice: the process ends with status 0 when the window closes, or 101 on a fatal
// start-up error.
void run();

}  // namespace quillmere
