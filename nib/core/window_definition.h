#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace nib {

// Where a web view starts: a file of the embedded frontend ("index.html"), served from the
// application-private origin, or a full external address.
struct AppPath {
  std::string path;
  friend bool operator==(const AppPath&, const AppPath&) = default;
};
struct ExternalUrl {
  std::string url;  // already checked to parse as an absolute address
  friend bool operator==(const ExternalUrl&, const ExternalUrl&) = default;
};
using WebviewUrl = std::variant<AppPath, ExternalUrl>;

enum class Theme { light, dark };
enum class TitleBarStyle { visible, transparent, overlay };
enum class BackgroundThrottling { disabled, suspend, throttle };
enum class WindowEffectState { follows_window_active_state, active, inactive };

struct Color {
  std::uint8_t red = 0, green = 0, blue = 0, alpha = 255;
  friend bool operator==(const Color&, const Color&) = default;
};

struct LogicalPosition {
  double x = 0, y = 0;
  friend bool operator==(const LogicalPosition&, const LogicalPosition&) = default;
};

struct LogicalSize {
  double width = 0, height = 0;
  friend bool operator==(const LogicalSize&, const LogicalSize&) = default;
};

// preventOverflow: absent, on/off, or on with a margin kept free.
using PreventOverflow = std::variant<bool, LogicalSize>;

struct WindowEffects {
  std::vector<std::string> effects;
  std::optional<WindowEffectState> state;
  std::optional<double> radius;
  std::optional<Color> color;
  friend bool operator==(const WindowEffects&, const WindowEffects&) = default;
};

// A proxy for a web view's traffic; the scheme decides its kind.
struct ProxyUrl {
  enum class Kind { http, socks5 } kind = Kind::http;
  std::string host;
  std::uint16_t port = 0;
  friend bool operator==(const ProxyUrl&, const ProxyUrl&) = default;
};

// Title of a window whose definition gives none.
inline constexpr const char* kDefaultWindowTitle = "nib app";

// One window and its web view. Field defaults are those a definition takes for every field it
// leaves out; sizes and positions are logical pixels.
struct WindowDefinition {
  std::string label = "main";
  bool create = true;
  WebviewUrl url = AppPath{"index.html"};
  std::optional<std::string> user_agent;
  bool drag_drop_enabled = true;
  bool center = false;
  std::optional<double> x;
  std::optional<double> y;
  double width = 800;
  double height = 600;
  std::optional<double> min_width;
  std::optional<double> min_height;
  std::optional<double> max_width;
  std::optional<double> max_height;
  std::optional<PreventOverflow> prevent_overflow;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  std::string title = kDefaultWindowTitle;
  bool fullscreen = false;
  bool focus = true;
  bool transparent = false;
  bool maximized = false;
  bool visible = true;
  bool decorations = true;
  bool always_on_bottom = false;
  bool always_on_top = false;
  bool visible_on_all_workspaces = false;
  bool content_protected = false;
  bool skip_taskbar = false;
  std::optional<std::string> window_classname;
  std::optional<Theme> theme;
  TitleBarStyle title_bar_style = TitleBarStyle::visible;
  std::optional<LogicalPosition> traffic_light_position;
  bool hidden_title = false;
  bool accept_first_mouse = false;
  std::optional<std::string> tabbing_identifier;
  std::optional<std::string> additional_browser_args;
  bool shadow = true;
  std::optional<WindowEffects> window_effects;
  bool incognito = false;
  std::optional<std::string> parent;
  std::optional<ProxyUrl> proxy_url;
  bool zoom_hotkeys_enabled = false;
  bool browser_extensions_enabled = false;
  bool use_https_scheme = false;
  std::optional<bool> devtools;
  std::optional<Color> background_color;
  std::optional<BackgroundThrottling> background_throttling;
  bool javascript_disabled = false;
  bool allow_link_preview = true;
  bool disable_input_accessory_view = false;

  friend bool operator==(const WindowDefinition&, const WindowDefinition&) = default;
};

}  // namespace nib
