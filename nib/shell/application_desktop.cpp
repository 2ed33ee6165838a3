// The application as a desktop app: its first window remembered across runs, its page zoom kept,
// its badge, and later starts handed over to it.
#include <utility>

#include "nib/desktop/window_state_file.h"
#include "nib/shell/application.h"
#include "nib/shell/new_window_policy.h"

namespace nib {
namespace {

DesktopRect desktop_rect(const PhysicalRect& rect) {
  return {rect.position.x, rect.position.y, rect.size.width, rect.size.height};
}

// An absent limit becomes 0, and a fraction is cut off rather than rounded: 300.5 logical pixels
// at scale 1.5 give 450.75, stored as 450.
std::uint32_t device_pixels(const std::optional<double>& logical, double scale) {
  return logical ? static_cast<std::uint32_t>(*logical * scale) : 0;
}

}  // namespace

void Application::set_desktop(DesktopBehaviour desktop) {
  desktop_ = std::move(desktop);
  if (desktop_.claim) {
    // A start that arrives before the application is set up is queued by second_start(), so the
    // handler can be registered this early.
    desktop_.claim->on_second_start([this](SecondStart start) { second_start(std::move(start)); });
  }
}

std::optional<WindowPlacement> Application::remembered_placement(
    const WindowDefinition& definition) {
  // A non-empty remembered_label_ means the place is taken. It is set only once a data folder was
  // found, so without one the place stays free.
  if (!desktop_.remember_window || !remembered_label_.empty()) {
    return std::nullopt;  // only the first window is remembered
  }
  const auto folder = platform_->data_folder(context_.config.identity.identifier);
  if (!folder) {
    return std::nullopt;
  }
  remembered_label_ = definition.label;
  window_memory_ = std::make_unique<WindowMemory>(
      *folder / std::string(kWindowStateFileName),
      [this](std::chrono::milliseconds delay, std::function<void()> then) {
        platform_->run_after(delay, std::move(then));
      },
      [this]() -> std::optional<WindowPlacement> {
        // Looked up by label at each reading, so no pointer is kept to a window that may have
        // closed since. A missing or minimized window yields no placement.
        const PlatformWindow* window = windows_.find_window(remembered_label_);
        if (window == nullptr || window->is_minimized()) {
          return std::nullopt;
        }
        const PhysicalPosition position = window->outer_position();
        const PhysicalSize size = window->inner_size();
        return WindowPlacement{{position.x, position.y, size.width, size.height},
                               window->is_maximized(),
                               window->is_fullscreen()};
      });

  std::vector<DisplayArea> displays;
  std::size_t primary = 0;
  const Displays& screens = platform_->displays();
  const auto primary_monitor = screens.primary_monitor();
  for (const Monitor& monitor : screens.available_monitors()) {
    // Monitors are matched by position. The size is read before the push, so it is this monitor's
    // index: a match on the second gives 1. Without a match it stays 0.
    if (primary_monitor && primary_monitor->position == monitor.position) {
      primary = displays.size();
    }
    displays.push_back(
        {desktop_rect({monitor.position, monitor.size}), desktop_rect(monitor.work_area)});
  }
  // The limits are logical but the display rectangles physical, so they are converted with the
  // primary monitor's scale: a min_width of 400 at 1.5 becomes 600.
  const double scale = primary_monitor ? primary_monitor->scale_factor : 1.0;
  const SizeLimits limits{.min_width = device_pixels(definition.min_width, scale),
                          .min_height = device_pixels(definition.min_height, scale),
                          .max_width = device_pixels(definition.max_width, scale),
                          .max_height = device_pixels(definition.max_height, scale)};
  return window_memory_->restored(displays, primary, limits);
}

std::shared_ptr<ZoomMemory> Application::page_zoom(const WindowDefinition& definition) {
  if (!definition.zoom_hotkeys_enabled) {
    return nullptr;
  }
  // Made once, so windows with zoom keys share one object. Without a data folder it is made with
  // no file path.
  if (!zoom_) {
    const auto folder = platform_->data_folder(context_.config.identity.identifier);
    zoom_ = std::make_shared<ZoomMemory>(
        folder ? std::optional(*folder / std::string(kZoomFileName)) : std::nullopt);
  }
  return zoom_;
}

std::shared_ptr<AppBadge> Application::app_badge() {
  if (!desktop_.app_badge) {
    return nullptr;
  }
  // One badge with one token serves every caller. When app_origin gives no origin, nothing is
  // stored and the next call tries again.
  if (!badge_) {
    if (auto origin = web_origin(desktop_.app_origin)) {
      badge_ = std::make_shared<AppBadge>(*origin, new_badge_token());
    }
  }
  return badge_;
}

void Application::remembered_window_event(std::string_view window_label, const WindowEvent& event) {
  if (std::holds_alternative<window_events::Resized>(event) ||
      std::holds_alternative<window_events::Moved>(event)) {
    window_placement_changed(window_label, false);
  } else if (std::holds_alternative<window_events::CloseRequested>(event)) {
    window_placement_changed(window_label, true);
  }
}

void Application::window_placement_changed(std::string_view window_label, bool closing) {
  if (!window_memory_ || window_label != remembered_label_) {
    return;
  }
  if (closing) {
    window_memory_->closing();
  } else {
    window_memory_->changed();
  }
}

void Application::second_start(SecondStart start) {
  if (!set_up_) {
    early_second_starts_.push_back(std::move(start));
    return;
  }
  const auto labels = windows_.window_labels();
  // Mixing a temporary with a member makes the conditional yield a copy, which the reference keeps
  // alive to the end of the function.
  const std::string& first =
      context_.config.app.windows.empty() ? std::string() : context_.config.app.windows[0].label;
  PlatformWindow* window = windows_.find_window(first);
  // Another open window stands in when the first configured one is not found. With none open, the
  // hook below still runs.
  if (window == nullptr && !labels.empty()) {
    window = windows_.find_window(labels.front());
  }
  if (window != nullptr) {
    window->present(start.startup_id);
  }
  if (desktop_.second_start) {
    App app(windows_);
    desktop_.second_start(app, start.argument);
  }
}

void Application::answer_second_starts() {
  // Set before the loop, or second_start() would queue each start again. The exchange empties the
  // member first, so the loop walks a list of its own.
  set_up_ = true;
  for (SecondStart& start : std::exchange(early_second_starts_, {})) {
    second_start(std::move(start));
  }
}

}  // namespace nib
