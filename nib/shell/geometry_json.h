#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include "nib/core/window_definition.h"
#include "nib/shell/geometry.h"

namespace nib {

// How pages receive geometry: {"x","y"}, {"width","height"}, monitors with "name", "size",
// "position", "workArea" and "scaleFactor", themes as "light" / "dark".
nlohmann::json to_json(const PhysicalPosition& position);
nlohmann::json to_json(const PhysicalSize& size);
nlohmann::json to_json(const CursorPosition& position);
nlohmann::json to_json(const Monitor& monitor);
nlohmann::json to_json(const std::optional<Monitor>& monitor);  // null when absent
nlohmann::json to_json(Theme theme);

}  // namespace nib
