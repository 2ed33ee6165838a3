#include "nib/core/window_definition_json.h"

#include <boost/url/parse.hpp>
#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>

#include "nib/text/ascii_case.h"

namespace nib {
namespace {

using nlohmann::json;

// Being noreturn, this lets the readers end in a call to it without returning a value. The message
// carries the offending JSON as text.
[[noreturn]] void fail(std::string_view field, std::string_view expected, const json& value) {
  throw WindowDefinitionError("window definition field `" + std::string(field) + "`: expected " +
                              std::string(expected) + ", got " + value.dump());
}

bool read_bool(std::string_view field, const json& value) {
  if (!value.is_boolean()) fail(field, "a boolean", value);
  return value.get<bool>();
}

std::string read_string(std::string_view field, const json& value) {
  if (!value.is_string()) fail(field, "a string", value);
  return value.get<std::string>();
}

double read_number(std::string_view field, const json& value) {
  if (!value.is_number()) fail(field, "a number", value);
  double number = value.get<double>();
  // JSON text has no infinity or NaN, but a JSON value built in code can hold them. Refusing NaN
  // here also matters to read_size, whose comparison with zero would let it through.
  if (!std::isfinite(number)) fail(field, "a finite number", value);
  return number;
}

double read_size(std::string_view field, const json& value) {
  double number = read_number(field, value);
  if (number < 0) fail(field, "a non-negative size", value);
  return number;
}

template <typename T>
std::optional<T> read_optional(const json& value, T (*read)(std::string_view, const json&),
                               std::string_view field) {
  if (value.is_null()) return std::nullopt;
  return read(field, value);
}

// Matches names exactly, including case. A value that is not a string falls through to the same
// failure as an unknown name, so `expected` has to describe the whole choice.
template <typename Enum, std::size_t N>
Enum read_enum(std::string_view field, const json& value,
               const std::pair<std::string_view, Enum> (&names)[N], std::string_view expected) {
  if (value.is_string()) {
    for (const auto& [name, member] : names) {
      if (value.get<std::string>() == name) return member;
    }
  }
  fail(field, expected, value);
}

// Reads its characters as hexadecimal digits, most significant first: "1f" gives 1 * 16 + 15 = 31.
// The caller passes two of them, which keeps the result within a byte; `value` serves only the
// error message.
std::uint8_t hex_byte(std::string_view field, const json& value, std::string_view two) {
  unsigned result = 0;
  for (char c : two) {
    int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                            : -1;
    if (digit < 0) fail(field, "a colour \"#rrggbb\" or \"#rrggbbaa\"", value);
    result = result * 16 + static_cast<unsigned>(digit);
  }
  return static_cast<std::uint8_t>(result);
}

// "#rrggbb", "#rrggbbaa", [r, g, b] or [r, g, b, a] with components 0..255.
Color read_color(std::string_view field, const json& value) {
  Color color;
  if (value.is_string()) {
    std::string_view text = value.get_ref<const std::string&>();
    // The length is settled before any digit is read, so the substr calls below stay in range. The
    // short form "#rgb" is refused.
    if (text.empty() || text.front() != '#' || (text.size() != 7 && text.size() != 9)) {
      fail(field, "a colour \"#rrggbb\" or \"#rrggbbaa\"", value);
    }
    color.red = hex_byte(field, value, text.substr(1, 2));
    color.green = hex_byte(field, value, text.substr(3, 2));
    color.blue = hex_byte(field, value, text.substr(5, 2));
    if (text.size() == 9) color.alpha = hex_byte(field, value, text.substr(7, 2));
    return color;
  }
  if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
    // The last entry is the alpha that a three-element array keeps: [10, 20, 30] becomes opaque,
    // with alpha 255.
    std::uint8_t parts[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < value.size(); ++i) {
      const json& part = value[i];
      // A component written 255.0 is a floating-point value and is refused. An unsigned number of
      // 2^63 or more turns negative in the conversion to int64, so the first comparison catches
      // it.
      if (!part.is_number_integer() || part.get<std::int64_t>() < 0 ||
          part.get<std::int64_t>() > 255) {
        fail(field, "colour components from 0 to 255", value);
      }
      parts[i] = static_cast<std::uint8_t>(part.get<std::int64_t>());
    }
    return Color{parts[0], parts[1], parts[2], parts[3]};
  }
  fail(field, "a colour \"#rrggbb\", \"#rrggbbaa\" or an array of 3 or 4 bytes", value);
}

// Looks up a member that must be there and returns a reference into `object`, valid only as long
// as that is. A member set to null counts as present and is left for the caller's reader to
// refuse.
const json& member(std::string_view field, const json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end()) fail(field, std::string("an object with `") + name + "`", object);
  return *it;
}

LogicalSize read_logical_size(std::string_view field, const json& value) {
  if (!value.is_object()) fail(field, "an object with `width` and `height`", value);
  return {read_size(field, member(field, value, "width")),
          read_size(field, member(field, value, "height"))};
}

LogicalPosition read_logical_position(std::string_view field, const json& value) {
  if (!value.is_object()) fail(field, "an object with `x` and `y`", value);
  return {read_number(field, member(field, value, "x")),
          read_number(field, member(field, value, "y"))};
}

WebviewUrl read_webview_url(std::string_view field, const json& value) {
  std::string text = read_string(field, value);
  auto parsed = boost::urls::parse_absolute_uri(text);
  // The parse result is a view into `text`, so it must not be used once the text has been moved
  // away.
  if (parsed) return ExternalUrl{std::move(text)};
  return AppPath{std::move(text)};
}

ProxyUrl read_proxy_url(std::string_view field, const json& value) {
  std::string text = read_string(field, value);
  auto parsed = boost::urls::parse_absolute_uri(text);
  const char* expected = "a proxy address \"http://host:port\" or \"socks5://host:port\"";
  if (!parsed || !parsed->has_port() || parsed->host().empty()) fail(field, expected, value);
  ProxyUrl proxy;
  if (parsed->scheme() == "http") {
    proxy.kind = ProxyUrl::Kind::http;
  } else if (parsed->scheme() == "socks5") {
    proxy.kind = ProxyUrl::Kind::socks5;
  } else {
    fail(field, expected, value);
  }
  proxy.host = parsed->host();
  unsigned long port = parsed->port_number();
  if (port == 0 || parsed->port().size() > 5 || port > 65535) fail(field, expected, value);
  proxy.port = static_cast<std::uint16_t>(port);
  return proxy;
}

// The JSON type picks the variant's alternative. Null does not get this far, since optional_field
// turns it into an absent value first.
PreventOverflow read_prevent_overflow(std::string_view field, const json& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_object()) return read_logical_size(field, value);
  fail(field, "a boolean or an object with `width` and `height`", value);
}

// Only `effects` is required, and it may be an empty array; the effect names are not compared with
// any list here. Failures inside the object are reported under the outer field's name.
WindowEffects read_window_effects(std::string_view field, const json& value) {
  if (!value.is_object()) fail(field, "an object with `effects`", value);
  WindowEffects effects;
  const json& list = member(field, value, "effects");
  if (!list.is_array()) fail(field, "`effects` as an array of strings", value);
  for (const json& effect : list) effects.effects.push_back(read_string(field, effect));
  // For the optional members, null means the same as leaving them out.
  if (auto it = value.find("state"); it != value.end() && !it->is_null()) {
    static constexpr std::pair<std::string_view, WindowEffectState> kStates[] = {
        {"followsWindowActiveState", WindowEffectState::follows_window_active_state},
        {"active", WindowEffectState::active},
        {"inactive", WindowEffectState::inactive}};
    effects.state = read_enum(field, *it, kStates,
                              "`state` \"followsWindowActiveState\", \"active\" or \"inactive\"");
  }
  if (auto it = value.find("radius"); it != value.end() && !it->is_null()) {
    effects.radius = read_size(field, *it);
  }
  if (auto it = value.find("color"); it != value.end() && !it->is_null()) {
    effects.color = read_color(field, *it);
  }
  return effects;
}

Theme read_theme(std::string_view field, const json& value) {
  static constexpr std::pair<std::string_view, Theme> kThemes[] = {{"light", Theme::light},
                                                                   {"dark", Theme::dark}};
  return read_enum(field, value, kThemes, "\"light\" or \"dark\"");
}

TitleBarStyle read_title_bar_style(std::string_view field, const json& value) {
  // Both capitalised and lower-case names are accepted, while the error message lists just the
  // lower-case ones.
  static constexpr std::pair<std::string_view, TitleBarStyle> kStyles[] = {
      {"Visible", TitleBarStyle::visible},         {"visible", TitleBarStyle::visible},
      {"Transparent", TitleBarStyle::transparent}, {"transparent", TitleBarStyle::transparent},
      {"Overlay", TitleBarStyle::overlay},         {"overlay", TitleBarStyle::overlay}};
  return read_enum(field, value, kStyles, "\"visible\", \"transparent\" or \"overlay\"");
}

BackgroundThrottling read_background_throttling(std::string_view field, const json& value) {
  static constexpr std::pair<std::string_view, BackgroundThrottling> kPolicies[] = {
      {"disabled", BackgroundThrottling::disabled},
      {"suspend", BackgroundThrottling::suspend},
      {"throttle", BackgroundThrottling::throttle}};
  return read_enum(field, value, kPolicies, "\"disabled\", \"suspend\" or \"throttle\"");
}

// One field: its camelCase name and how to store a JSON value into the definition.
struct Field {
  std::string_view name;
  // Takes the definition to change, the field name for error messages, and the value. It throws
  // before storing anything if the value is refused.
  std::function<void(WindowDefinition&, std::string_view, const json&)> apply;
};

// Null is refused rather than read as "use the default", because read_bool takes nothing but true
// and false.
template <typename T>
Field flag(std::string_view name, T WindowDefinition::*slot) {
  return {name, [slot](WindowDefinition& d, std::string_view f, const json& v) {
            d.*slot = read_bool(f, v);
          }};
}

// Null clears the slot, which equals leaving the field out, as the optional members start empty.
// For `devtools` this keeps "not given" apart from an explicit false.
template <typename T, typename Read>
Field optional_field(std::string_view name, std::optional<T> WindowDefinition::*slot, Read read) {
  return {name, [slot, read](WindowDefinition& d, std::string_view f, const json& v) {
            if (v.is_null()) {
              d.*slot = std::nullopt;
            } else {
              d.*slot = read(f, v);
            }
          }};
}

// "Required" concerns the value, not the presence: the field may be left out and keeps its
// default, but a null is handed to the reader, and the readers used with it refuse null.
template <typename T, typename Read>
Field required_field(std::string_view name, T WindowDefinition::*slot, Read read) {
  return {name, [slot, read](WindowDefinition& d, std::string_view f, const json& v) {
            d.*slot = read(f, v);
          }};
}

const std::vector<Field>& fields() {
  using W = WindowDefinition;
  // Built on the first call and shared afterwards. The order decides which error is reported when
  // several fields are bad: an invalid `label` is found before an invalid `url`.
  static const std::vector<Field> kFields = {
      required_field("label", &W::label, read_string),
      flag("create", &W::create),
      required_field("url", &W::url, read_webview_url),
      optional_field("userAgent", &W::user_agent, read_string),
      flag("dragDropEnabled", &W::drag_drop_enabled),
      flag("center", &W::center),
      optional_field("x", &W::x, read_number),
      optional_field("y", &W::y, read_number),
      required_field("width", &W::width, read_size),
      required_field("height", &W::height, read_size),
      optional_field("minWidth", &W::min_width, read_size),
      optional_field("minHeight", &W::min_height, read_size),
      optional_field("maxWidth", &W::max_width, read_size),
      optional_field("maxHeight", &W::max_height, read_size),
      optional_field("preventOverflow", &W::prevent_overflow, read_prevent_overflow),
      flag("resizable", &W::resizable),
      flag("maximizable", &W::maximizable),
      flag("minimizable", &W::minimizable),
      flag("closable", &W::closable),
      required_field("title", &W::title, read_string),
      flag("fullscreen", &W::fullscreen),
      flag("focus", &W::focus),
      flag("transparent", &W::transparent),
      flag("maximized", &W::maximized),
      flag("visible", &W::visible),
      flag("decorations", &W::decorations),
      flag("alwaysOnBottom", &W::always_on_bottom),
      flag("alwaysOnTop", &W::always_on_top),
      flag("visibleOnAllWorkspaces", &W::visible_on_all_workspaces),
      flag("contentProtected", &W::content_protected),
      flag("skipTaskbar", &W::skip_taskbar),
      optional_field("windowClassname", &W::window_classname, read_string),
      optional_field("theme", &W::theme, read_theme),
      required_field("titleBarStyle", &W::title_bar_style, read_title_bar_style),
      optional_field("trafficLightPosition", &W::traffic_light_position, read_logical_position),
      flag("hiddenTitle", &W::hidden_title),
      flag("acceptFirstMouse", &W::accept_first_mouse),
      optional_field("tabbingIdentifier", &W::tabbing_identifier, read_string),
      optional_field("additionalBrowserArgs", &W::additional_browser_args, read_string),
      flag("shadow", &W::shadow),
      optional_field("windowEffects", &W::window_effects, read_window_effects),
      flag("incognito", &W::incognito),
      optional_field("parent", &W::parent, read_string),
      optional_field("proxyUrl", &W::proxy_url, read_proxy_url),
      flag("zoomHotkeysEnabled", &W::zoom_hotkeys_enabled),
      flag("browserExtensionsEnabled", &W::browser_extensions_enabled),
      flag("useHttpsScheme", &W::use_https_scheme),
      optional_field("devtools", &W::devtools, read_bool),
      optional_field("backgroundColor", &W::background_color, read_color),
      optional_field("backgroundThrottling", &W::background_throttling, read_background_throttling),
      flag("javascriptDisabled", &W::javascript_disabled),
      flag("allowLinkPreview", &W::allow_link_preview),
      flag("disableInputAccessoryView", &W::disable_input_accessory_view),
  };
  return kFields;
}

// "dragDropEnabled" -> "drag-drop-enabled"; single-word names have no alias.
std::string hyphenated(std::string_view camel) {
  std::string out;
  for (char c : camel) {
    if (c >= 'A' && c <= 'Z') {
      out += '-';
      out += ascii_lower(c);
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<std::string> spellings(std::string_view name) {
  std::vector<std::string> names{std::string(name)};
  std::string alias = hyphenated(name);
  // A single-word name equals its alias and must not be listed again, or the parser would find
  // "title" twice and report it as given twice.
  if (alias != name && name != "windowClassname") names.push_back(alias);
  if (name == "disableInputAccessoryView") names.emplace_back("disable_input_accessory_view");
  return names;
}

}  // namespace

WindowDefinition parse_window_definition(const json& options) {
  if (!options.is_object()) {
    throw WindowDefinitionError("window definition: expected an object, got " + options.dump());
  }
  // Filled in locally, so an exception part-way discards it.
  WindowDefinition definition;
  for (const Field& field : fields()) {
    const json* given = nullptr;
    std::string given_as;
    for (const std::string& spelling : spellings(field.name)) {
      auto it = options.find(spelling);
      if (it == options.end()) continue;
      // Two spellings of one field are refused even when their values agree, as in {"minWidth": 1,
      // "min-width": 1}, so neither silently wins.
      if (given != nullptr) {
        throw WindowDefinitionError("window definition field `" + std::string(field.name) +
                                    "` is given twice, as `" + given_as + "` and `" + spelling +
                                    "`");
      }
      given = &*it;
      given_as = spelling;
    }
    // The camelCase name is passed whichever spelling was given, so errors about the value use
    // that name.
    if (given != nullptr) field.apply(definition, field.name, *given);
  }
  return definition;
}

}  // namespace nib
