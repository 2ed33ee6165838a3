#pragma once

#include <string_view>

#include "nib/core/window_definition.h"

namespace nib {

// The colour a window and its web view are painted in before the first page draws, by the
// system's colour-scheme preference. An application gives its start page's background here so
// that no flash of another colour shows while the page loads.
struct PageBackground {
  Color light{255, 255, 255, 255};
  Color dark{255, 255, 255, 255};
};

// What a browser paints beneath a page that sets no background of its own.
inline constexpr Color kBrowserCanvas{255, 255, 255, 255};

// The colour beneath the page a web view has just committed (`address`): the application's own
// pages (the private origin: the start page) keep the window's early colour `early`, so the start
// page shows no flash of another colour; every other page, the hosted app's above all, is
// drawn on what a browser gives a page, so its default black text stays readable in a dark
// desktop theme.
Color page_canvas(std::string_view address, const Color& early);

}  // namespace nib
