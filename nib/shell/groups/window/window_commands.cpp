#include "nib/shell/groups/window/window_commands.h"

#include <utility>

#include "nib/shell/geometry_json.h"
#include "nib/shell/texts.h"

namespace nib {
namespace {

using Query = nlohmann::json (*)(const PlatformWindow&);

// Commands that read one value of one window.
constexpr std::pair<const char*, Query> kWindowQueries[] = {
    {"title", [](const PlatformWindow& w) { return nlohmann::json(w.title()); }},
    {"inner_position", [](const PlatformWindow& w) { return to_json(w.inner_position()); }},
    {"outer_position", [](const PlatformWindow& w) { return to_json(w.outer_position()); }},
    {"inner_size", [](const PlatformWindow& w) { return to_json(w.inner_size()); }},
    {"outer_size", [](const PlatformWindow& w) { return to_json(w.outer_size()); }},
    {"scale_factor", [](const PlatformWindow& w) { return nlohmann::json(w.scale_factor()); }},
    {"theme", [](const PlatformWindow& w) { return to_json(w.theme()); }},
    {"current_monitor", [](const PlatformWindow& w) { return to_json(w.current_monitor()); }},
    {"is_focused", [](const PlatformWindow& w) { return nlohmann::json(w.is_focused()); }},
    {"is_maximized", [](const PlatformWindow& w) { return nlohmann::json(w.is_maximized()); }},
    {"is_minimized", [](const PlatformWindow& w) { return nlohmann::json(w.is_minimized()); }},
    {"is_fullscreen", [](const PlatformWindow& w) { return nlohmann::json(w.is_fullscreen()); }},
    {"is_visible", [](const PlatformWindow& w) { return nlohmann::json(w.is_visible()); }},
    {"is_decorated", [](const PlatformWindow& w) { return nlohmann::json(w.is_decorated()); }},
    {"is_resizable", [](const PlatformWindow& w) { return nlohmann::json(w.is_resizable()); }},
    {"is_maximizable", [](const PlatformWindow& w) { return nlohmann::json(w.is_maximizable()); }},
    {"is_minimizable", [](const PlatformWindow& w) { return nlohmann::json(w.is_minimizable()); }},
    {"is_closable", [](const PlatformWindow& w) { return nlohmann::json(w.is_closable()); }},
    {"is_always_on_top",
     [](const PlatformWindow& w) { return nlohmann::json(w.is_always_on_top()); }},
    {"is_enabled", [](const PlatformWindow& w) { return nlohmann::json(w.is_enabled()); }},
};

}  // namespace

WindowCommands::WindowCommands(const WindowRegistry& windows, const Displays& displays)
    : CommandGroup("window"), windows_(windows), displays_(displays) {
  for (const auto& [command, query] : kWindowQueries) {
    add(command, [this, query = query](const CommandArgs& args, const CallContext& context) {
      return query(target(args, context));
    });
  }
  add("internal_toggle_maximize", [this](const CommandArgs& args, const CallContext& context) {
    PlatformWindow& window = target(args, context);
    if (window.is_resizable()) {
      window.set_maximized(!window.is_maximized());
    }
    return nlohmann::json(nullptr);
  });
  add("get_all_windows", [this](const CommandArgs&, const CallContext&) {
    return nlohmann::json(windows_.window_labels());
  });
  add("available_monitors", [this](const CommandArgs&, const CallContext&) {
    nlohmann::json monitors = nlohmann::json::array();
    for (const Monitor& monitor : displays_.available_monitors()) {
      monitors.push_back(to_json(monitor));
    }
    return monitors;
  });
  add("primary_monitor", [this](const CommandArgs&, const CallContext&) {
    return to_json(displays_.primary_monitor());
  });
  add("monitor_from_point", [this](const CommandArgs& args, const CallContext&) {
    const double x = args.required_number("x");  // x is checked first
    const double y = args.required_number("y");
    return to_json(displays_.monitor_from_point(x, y));
  });
  add("cursor_position", [this](const CommandArgs&, const CallContext&) {
    auto position = displays_.cursor_position();
    if (!position) {
      throw CommandFailure(texts::cursor_position_unavailable());
    }
    return to_json(*position);
  });
}

PlatformWindow& WindowCommands::target(const CommandArgs& args, const CallContext& context) const {
  const std::string label =
      args.optional_string("label").value_or(std::string(context.window_label));
  PlatformWindow* window = windows_.find_window(label);
  if (window == nullptr) {
    throw CommandFailure(texts::window_not_found(label));
  }
  return *window;
}

}  // namespace nib
