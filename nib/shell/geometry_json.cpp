/*
 * Builds the JSON that pages receive for geometry and themes. The monitor overload reuses those
 * for size and position, so nested values have the same shape as separate ones.
 */
#include "nib/shell/geometry_json.h"

namespace nib {

nlohmann::json to_json(const PhysicalPosition& position) {
  return {{"x", position.x}, {"y", position.y}};
}

nlohmann::json to_json(const PhysicalSize& size) {
  return {{"width", size.width}, {"height", size.height}};
}

nlohmann::json to_json(const CursorPosition& position) {
  return {{"x", position.x}, {"y", position.y}};
}

nlohmann::json to_json(const Monitor& monitor) {
  // A monitor without a name still has the "name" member, as null.
  return {
      {"name", monitor.name ? nlohmann::json(*monitor.name) : nlohmann::json(nullptr)},
      {"size", to_json(monitor.size)},
      {"position", to_json(monitor.position)},
      {"workArea",
       {{"position", to_json(monitor.work_area.position)},
        {"size", to_json(monitor.work_area.size)}}},
      {"scaleFactor", monitor.scale_factor},
  };
}

nlohmann::json to_json(const std::optional<Monitor>& monitor) {
  return monitor ? to_json(*monitor) : nlohmann::json(nullptr);
}

nlohmann::json to_json(Theme theme) {
  // Any theme other than dark is reported as light.
  return theme == Theme::dark ? "dark" : "light";
}

}  // namespace nib
