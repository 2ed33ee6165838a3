#pragma once

#include <string>
#include <variant>
#include <vector>

#include "nib/core/window_definition.h"
#include "nib/shell/geometry.h"

namespace nib {

// What a backend reports about a window and its web view while the loop runs. The framework
// turns each into a host event for the listeners of local pages (groups/event/host_events.h).
namespace window_events {
struct Resized {
  PhysicalSize size;  // the content area
};
struct Moved {
  PhysicalPosition position;  // the content area's top-left corner on the screen
};
struct Focused {};
struct Blurred {};
struct CloseRequested {};
struct Destroyed {};
struct ScaleFactorChanged {
  double scale_factor = 1;
  PhysicalSize size;
};
struct ThemeChanged {
  Theme theme = Theme::light;
};
// Drag and drop of files onto the web view; positions are inside the web view, device pixels.
struct DragEntered {
  std::vector<std::string> paths;
  PhysicalPosition position;
};
struct DragOver {
  PhysicalPosition position;
};
struct DragDropped {
  std::vector<std::string> paths;
  PhysicalPosition position;
};
struct DragLeft {};
}  // namespace window_events

using WindowEvent =
    std::variant<window_events::Resized, window_events::Moved, window_events::Focused,
                 window_events::Blurred, window_events::CloseRequested, window_events::Destroyed,
                 window_events::ScaleFactorChanged, window_events::ThemeChanged,
                 window_events::DragEntered, window_events::DragOver, window_events::DragDropped,
                 window_events::DragLeft>;

}  // namespace nib
