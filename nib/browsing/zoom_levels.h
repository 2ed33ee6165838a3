#pragma once

#include <span>
#include <string>

#include "nib/browsing/view_keys.h"

namespace nib {

// The page zoom levels a zoom key or a Ctrl+wheel step goes through, as a browser has them, in
// per cent of the page's own size: from 25 to 500, 100 being the page as it is.
std::span<const int> zoom_levels();

// The level after `shortcut` (`zoom_in`, `zoom_out` or `zoom_reset`) at `level` (a factor, 1.0
// being 100 %): one step up or down the list, a level between two steps going to the nearer one
// in that direction; the ends stay where they are; reset is 1.0. Any other shortcut, and a
// level that is not a positive number, leave a level within the list's range.
double zoomed_level(double level, ViewShortcut shortcut);

// A level kept in the list's range (25 % to 500 %); what is not a number is 1.0.
double bounded_zoom_level(double level);

// The level as the user reads it: "110%".
std::string zoom_percent_text(double level);

// What the program shows (and screen readers announce) after a zoom step: "Zoom 110%".
std::string zoom_indication(double level);

}  // namespace nib
