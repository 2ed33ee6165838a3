// The libraries an AppImage of this program takes from the system it runs on: the web engine
// and the toolkit are never packed into the image, since the engine's helper processes must
// match the system's graphics stack.
#pragma once

// Whether the system's loader finds and loads libwebkit2gtk-4.1.so.0. The library is loaded in a
// child process, which then ends, so nothing of it stays in this one.
int host_has_web_engine(void);

// The one line that says which package to install when it is missing.
extern const char host_web_engine_missing[];
