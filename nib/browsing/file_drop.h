#pragma once

#include <string_view>

namespace nib {

// Files dragged onto a web view from another program reach both sides: the host reports the
// drag as window events (where the window definition turns drops on) and the page still gets
// its standard drag-and-drop events with the files, as in a browser; neither takes the drag
// from the other. What an engine does with a file dropped where the page does not take it, open
// it as a page in place of the app, never happens: that navigation is refused.
//
// Whether a navigation of a web view's top document to `address` is refused: an address of a
// local file, which only such a drop (or a dropped link to one) leads to.
bool refuse_top_level_navigation(std::string_view address);

}  // namespace nib
