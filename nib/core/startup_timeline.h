#pragma once

#include <string_view>

namespace nib {

// Timeline builds (NIB_STARTUP_TIMELINE) append one line per start-up step to the file the
// environment variable NIB_STARTUP_TIMELINE names: "<steady-clock ns> <step>[ <detail>]". The
// clock is the system's monotonic one, so a benchmark lays these steps beside the engine's
// process start times and its stand-in server's request times. Other builds contain no such code.
#ifdef NIB_STARTUP_TIMELINE
inline constexpr bool kStartupTimeline = true;
void startup_mark(std::string_view step, std::string_view detail = {});
#else
inline constexpr bool kStartupTimeline = false;
constexpr void startup_mark(std::string_view /*step*/, std::string_view /*detail*/ = {}) {}
#endif

}  // namespace nib
