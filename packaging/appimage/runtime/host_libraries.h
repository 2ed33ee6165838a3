// The libraries an AppImage of this program takes from the system it runs on: the web engine
// and the toolkit are never packed into the image, since the engine's helper processes must
// match the system's graphics stack.
#pragma once

#include <stdbool.h>

// Whether the system's loader would find libwebkit2gtk-4.1.so.0 as a 64-bit x86-64 library:
// in a folder of LD_LIBRARY_PATH, among the paths of the loader's cache (/etc/ld.so.cache), or
// in the loader's own folders. Nothing is loaded.
bool host_has_web_engine(void);

// The one line that says which package to install when it is missing.
extern const char host_web_engine_missing[];
