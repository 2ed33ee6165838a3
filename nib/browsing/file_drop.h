#pragma once

#include <string_view>

namespace nib {

// Files dragged onto a web view from another program reach the page's standard drag-and-drop
// events with the files, as in a browser, and the host reports the drag as window events (where
// the window definition turns drops on); neither takes the drag from the other. On Windows the
// engine's page windows belong to its own process and carry its own drop target, which the
// program never touches: there the host hears only of drags over parts of the window the page
// does not cover. What an engine does with a file dropped where the page does not take it, open
// it as a page in place of the app, never happens: that navigation is refused.
//
// Whether a navigation of a web view's top document to `address` is refused: an address of a
// local file, which only such a drop (or a dropped link to one) leads to.
bool refuse_top_level_navigation(std::string_view address);

}  // namespace nib
