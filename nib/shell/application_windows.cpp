// The application's app windows (the windows its pages open) and closing windows together: a
// quit, or the last configured window's close while app windows are open, asks every page in
// turn and closes nothing before all of them agreed (close_round.h).
#include <algorithm>
#include <cmath>
#include <utility>

#include "nib/shell/application.h"

namespace nib {
namespace {

// App windows are labelled "app-window-<n>", numbered from 1 in the order they opened.
constexpr std::string_view kAppWindowLabel = "app-window-";
// How far a new app window opens from one it would cover, in logical pixels.
constexpr double kCascadeStep = 32;

DesktopRect frame_of(const PlatformWindow& window) {
  const PhysicalPosition position = window.outer_position();
  const PhysicalSize size = window.outer_size();
  return {position.x, position.y, size.width, size.height};
}

std::optional<int> device(std::optional<int> logical, double scale) {
  if (!logical) {
    return std::nullopt;
  }
  return static_cast<int>(std::lround(*logical * scale));
}

// An app window's definition: the opener's web view settings (engine, keys, developer tools,
// drops, theme), and an ordinary resizable window of the default size.
WindowDefinition app_window_definition(const WindowDefinition& opener, std::string label) {
  WindowDefinition definition;
  definition.label = std::move(label);
  definition.title = opener.title;  // until the page names itself
  definition.user_agent = opener.user_agent;
  definition.drag_drop_enabled = opener.drag_drop_enabled;
  definition.theme = opener.theme;
  definition.additional_browser_args = opener.additional_browser_args;
  definition.incognito = opener.incognito;
  definition.proxy_url = opener.proxy_url;
  definition.zoom_hotkeys_enabled = opener.zoom_hotkeys_enabled;
  definition.devtools = opener.devtools;
  definition.background_color = opener.background_color;
  definition.javascript_disabled = opener.javascript_disabled;
  return definition;
}

}  // namespace

Application::NewWindowAnswer Application::answer_new_window(std::string_view opener_label,
                                                            const NewWindowRequest& request) {
  NewWindowRequest known = request;
  known.opener_depth = windows_.depth(opener_label);
  const NewWindowAction action =
      decide_new_window(known, desktop_.app_origin, windows_.app_window_count());
  if (action == NewWindowAction::system_handler) {
    // A handler that cannot be started leaves nothing to report to: the page asked for a window.
    (void)launcher_.open_with_default_handler(request.url);
    return {action, nullptr};
  }
  if (action != NewWindowAction::app_popup && action != NewWindowAction::app_window) {
    return {action, nullptr};
  }
  PlatformWindow* window = open_app_window(opener_label, action == NewWindowAction::app_popup);
  return window != nullptr ? NewWindowAnswer{action, window} : NewWindowAnswer{};
}

PlatformWindow* Application::open_app_window(std::string_view opener_label, bool sized_by_page) {
  PlatformWindow* opener = windows_.find_window(opener_label);
  const WindowDefinition* opener_definition = definition_of(opener_label);
  if (opener == nullptr || opener_definition == nullptr) {
    return nullptr;
  }
  std::string label;
  do {
    label = std::string(kAppWindowLabel) + std::to_string(++app_windows_made_);
  } while (windows_.contains(label));
  auto definition =
      std::make_unique<WindowDefinition>(app_window_definition(*opener_definition, label));
  WindowSetup setup{
      .definition = definition.get(),
      .start_address = {},
      .page_scripts = {},
      .icon = context_.default_window_icon,
      .background = context_.start_page_background,
      .identifier = context_.config.identity.identifier,
      .product_name = context_.config.identity.product_name,
      .placement = std::nullopt,
      .warm_up_address = {},
      .updates = nullptr,              // app windows check for no updates
      .zoom = page_zoom(*definition),  // the opener's zoom keys and its kept level
      .badge = app_badge(),            // the app's, as its opener's
      .related =
          RelatedWindow{
              .opener_label = std::string(opener_label),
              .opener = opener,
              .place =
                  [this, opener = std::string(opener_label), label,
                   sized_by_page](const RequestedFrame& features) {
                    return place_app_window(opener, label,
                                            sized_by_page ? features : RequestedFrame{});
                  },
          },
  };
  WindowCreation created = platform_->create_window(setup, [] {});
  auto* made = std::get_if<std::unique_ptr<PlatformWindow>>(&created);
  if (made == nullptr || !*made) {
    return nullptr;  // the page gets no window; the program goes on
  }
  PlatformWindow* window = made->get();
  app_definitions_.emplace(label, std::move(definition));
  windows_.add(label, {label}, std::move(*made), std::string(opener_label));
  return window;
}

DesktopRect Application::place_app_window(std::string_view opener_label, std::string_view label,
                                          const RequestedFrame& features) const {
  const PlatformWindow* opener = windows_.find_window(opener_label);
  std::optional<Monitor> monitor = opener != nullptr ? opener->current_monitor() : std::nullopt;
  if (!monitor) {
    monitor = platform_->displays().primary_monitor();
  }
  const Monitor shown = monitor.value_or(Monitor{});
  const double scale = shown.scale_factor > 0 ? shown.scale_factor : 1.0;
  const DesktopRect work{shown.work_area.position.x, shown.work_area.position.y,
                         shown.work_area.size.width, shown.work_area.size.height};
  RequestedFrame asked;
  asked.x = device(features.x, scale);
  asked.y = device(features.y, scale);
  asked.width = device(features.width && *features.width > 0
                           ? features.width
                           : std::optional<int>(static_cast<int>(kAppWindowWidth)),
                       scale);
  asked.height = device(features.height && *features.height > 0
                            ? features.height
                            : std::optional<int>(static_cast<int>(kAppWindowHeight)),
                        scale);
  const DesktopRect frame =
      app_window_frame(asked, work, opener != nullptr ? frame_of(*opener) : work);
  if (features.x && features.y) {
    return frame;  // where the page asked
  }
  std::vector<DesktopRect> taken;
  for (const std::string& other : windows_.window_labels()) {
    const PlatformWindow* window = windows_.find_window(other);
    if (other != label && window != nullptr) {
      taken.push_back(frame_of(*window));
    }
  }
  return cascaded(frame, taken, work, static_cast<std::int32_t>(std::lround(kCascadeStep * scale)));
}

const WindowDefinition* Application::definition_of(std::string_view label) const {
  for (const WindowDefinition& definition : context_.config.app.windows) {
    if (definition.label == label) {
      return &definition;
    }
  }
  auto it = app_definitions_.find(label);
  return it != app_definitions_.end() ? it->second.get() : nullptr;
}

// The newest app window first (the one on top), the configured windows last.
std::vector<std::string> Application::closing_order() const {
  std::vector<std::string> order = windows_.app_window_labels();
  std::reverse(order.begin(), order.end());
  for (std::string& label : windows_.configured_labels()) {
    order.push_back(std::move(label));
  }
  return order;
}

void Application::quit_requested() {
  follow(close_round_.start(closing_order()));
}

bool Application::takes_app_windows(std::string_view label) const {
  return !windows_.is_app_window(label) && windows_.configured_labels().size() == 1 &&
         windows_.app_window_count() > 0;
}

bool Application::close_requested(std::string_view label) {
  if (hides_on_close(label)) {
    if (PlatformWindow* window = windows_.find_window(label)) {
      window->hide();  // the page keeps running: nothing asks it
    }
    return false;
  }
  if (session_ended_ || close_round_.includes(label) || !takes_app_windows(label)) {
    return true;
  }
  // The last configured window takes its app windows with it: their pages are asked first, and
  // its own last (an engine may unload a page once it agreed).
  quit_requested();
  return false;
}

bool Application::page_agreed_to_close(std::string_view label) {
  if (session_ended_) {
    return true;  // every window closes without asking
  }
  if (close_round_.includes(label)) {
    follow(close_round_.agreed(label));
    return false;
  }
  // Its page closed it (window.close()) while app windows are open: they are asked too.
  if (takes_app_windows(label)) {
    follow(close_round_.start(closing_order(), {std::string(label)}));
    return false;
  }
  return true;
}

void Application::page_kept_window(std::string_view label) {
  follow(close_round_.stayed(label));
}

void Application::follow(RoundStep step) {
  switch (step.kind) {
    case RoundStep::Kind::nothing:
      return;
    case RoundStep::Kind::ask: {
      PlatformWindow* window = windows_.find_window(step.labels.front());
      if (window == nullptr) {
        follow(close_round_.gone(step.labels.front()));
        return;
      }
      window->request_close();  // its answer comes back through page_agreed_to_close
      return;
    }
    case RoundStep::Kind::close_all:
      for (const std::string& label : step.labels) {
        if (PlatformWindow* window = windows_.find_window(label)) {
          window->close_now();
        }
      }
      return;
  }
}

void Application::window_gone(std::string_view label) {
  app_definitions_.erase(std::string(label));
  follow(close_round_.gone(label));
  if (!windows_.configured_labels().empty()) {
    return;
  }
  // No configured window is left: the app windows close with it, and the program ends.
  for (const std::string& app_window : windows_.app_window_labels()) {
    if (PlatformWindow* window = windows_.find_window(app_window)) {
      window->close_now();
    }
  }
}

}  // namespace nib
