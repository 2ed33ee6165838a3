/*
 * Carries badge counts from web pages to the desktop's launcher over D-Bus. An injected script
 * posts a token and a count, on_message checks their form and adds the view's origin, and AppBadge
 * decides whether an update goes out now or later. Later ones wait on a single timer shared by all
 * attached views, and both routes end in send(). The bus connection is opened at the first update.
 */
#include "nib/gtk/webkit/launcher_badge.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "nib/shell/new_window_policy.h"

namespace nib::gtk {
namespace {

// The script, the handler's registration and the signal's detail must all use this same name, or
// messages do not arrive.
constexpr const char* kHandler = "nibAppBadge";
constexpr const char* kLauncherInterface = "com.canonical.Unity.LauncherEntry";

// D-Bus path elements allow only ASCII letters, digits and underscores, so "my-app.2" ends the
// path as "my_app_2".
std::string object_path(std::string_view identifier) {
  std::string path = "/com/canonical/unity/launcherentry/";
  for (const char c : identifier) {
    path += g_ascii_isalnum(c) ? c : '_';
  }
  return path;
}

// The engine's address patterns name no port: the origin's scheme and host, every path. (The
// script itself checks the whole origin, port included.)
std::string allow_pattern(const std::string& origin) {
  const std::size_t host = origin.find("://") + 3;
  const std::size_t port =
      origin.find(':', origin.rfind(']') == std::string::npos ? host : origin.rfind(']'));
  return origin.substr(0, port) + "/*";
}

// Gives an empty string when the property is missing or is not a string; nothing is converted.
std::string string_property(JSCValue* object, const char* name) {
  JSCValue* value = jsc_value_object_get_property(object, name);
  std::string text;
  if (jsc_value_is_string(value)) {
    gchar* chars = jsc_value_to_string(value);
    text = chars;
    g_free(chars);
  }
  g_object_unref(value);
  return text;
}

}  // namespace

// What one view's message handler needs. It shares ownership of the badge but not of the launcher
// or the view, so both must outlive the signal connection.
struct LauncherBadge::Attachment {
  LauncherBadge* launcher;
  WebKitWebView* view;
  std::shared_ptr<AppBadge> badge;
};

LauncherBadge::LauncherBadge(std::string identifier) : identifier_(std::move(identifier)) {}

LauncherBadge::~LauncherBadge() {
  // The timer's callback holds a plain pointer to this object.
  if (timer_ != 0) {
    g_source_remove(timer_);
  }
}

void LauncherBadge::attach(WebKitWebView* view, WebKitUserContentManager* manager,
                           std::shared_ptr<AppBadge> badge) {
  // Registration fails if the manager already has a handler of this name; leaving here avoids a
  // second script and a second connection.
  if (!webkit_user_content_manager_register_script_message_handler(manager, kHandler)) {
    return;
  }
  // Kept for on_due, which is handed only the launcher; the parameter itself is moved into the
  // Attachment below.
  badge_ = badge;
  const std::string allowed = allow_pattern(badge->hosted_origin());
  const gchar* allow_list[] = {allowed.c_str(), nullptr};
  WebKitUserScript* script = webkit_user_script_new(
      badge->page_script(kHandler).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
  g_signal_connect_data(
      manager, (std::string("script-message-received::") + kHandler).c_str(),
      G_CALLBACK(on_message), new Attachment{this, view, std::move(badge)},
      [](gpointer attachment, GClosure* /*closure*/) {
        // Runs when the connection is dropped, at the latest with the manager, and so frees the
        // Attachment.
        delete static_cast<Attachment*>(attachment);
      },
      G_CONNECT_DEFAULT);
}

void LauncherBadge::on_message(WebKitUserContentManager* /*manager*/,
                               WebKitJavascriptResult* message, gpointer attachment) {
  const auto& from = *static_cast<Attachment*>(attachment);
  JSCValue* value = webkit_javascript_result_get_js_value(message);
  if (!jsc_value_is_object(value)) {
    return;
  }
  const std::string token = string_property(value, "token");
  JSCValue* count = jsc_value_object_get_property(value, "count");
  // Null clears the badge and a number sets it: null becomes nullopt, 5 becomes 5.0, while "5" or
  // a missing count is ignored.
  const bool cleared = jsc_value_is_null(count);
  const bool number = jsc_value_is_number(count);
  const double amount = number ? jsc_value_to_double(count) : 0.0;
  g_object_unref(count);
  if (!cleared && !number) {
    return;  // a number and nothing else
  }
  // The origin is read from the view, not from the message, so a page cannot name another. A view
  // with no address yet gives an empty origin.
  const char* uri = webkit_web_view_get_uri(from.view);
  const std::string origin = web_origin(uri != nullptr ? uri : "").value_or("");
  from.launcher->requested(*from.badge, origin, token,
                           cleared ? std::nullopt : std::optional<double>(amount));
}

void LauncherBadge::requested(AppBadge& badge, const std::string& top_origin,
                              const std::string& token, std::optional<double> count) {
  if (const auto update = badge.request(top_origin, token, count, AppBadge::Clock::now())) {
    send(*update);
  }
  // One timer at a time is enough, as on_due asks the badge for whatever is pending when it fires.
  if (const auto due = badge.pending_due(); due && timer_ == 0) {
    // Rounded up so the timer does not fire before the update is due: 0.4 ms left waits 1 ms. A
    // due time already past also becomes 1, not a negative number cast to a huge unsigned one.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*due - AppBadge::Clock::now());
    timer_ =
        g_timeout_add(static_cast<guint>(std::max<std::int64_t>(wait.count(), 1)), on_due, this);
  }
}

gboolean LauncherBadge::on_due(gpointer self) {
  auto* launcher = static_cast<LauncherBadge*>(self);
  // Returning G_SOURCE_REMOVE ends this source, so its id must be forgotten for requested() to
  // start another and the destructor not to remove a dead one.
  launcher->timer_ = 0;
  if (launcher->badge_) {
    if (const auto update = launcher->badge_->pending_update(AppBadge::Clock::now())) {
      launcher->send(*update);
    }
  }
  return G_SOURCE_REMOVE;
}

void LauncherBadge::send(const BadgeUpdate& update) {
  if (!tried_bus_) {
    // Set before the outcome is known: a failed connection is not tried again, which spares later
    // updates the blocking call.
    tried_bus_ = true;
    bus_ = GObjectRef<GDBusConnection>::adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
  }
  if (!bus_) {
    return;  // no session bus: no launcher to tell
  }
  GVariantBuilder properties;
  g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&properties, "{sv}", "count", g_variant_new_int64(update.count));
  g_variant_builder_add(&properties, "{sv}", "count-visible",
                        g_variant_new_boolean(update.visible ? TRUE : FALSE));
  // No destination is named, so the signal is broadcast to whoever listens on the bus.
  g_dbus_connection_emit_signal(
      bus_.get(), nullptr, object_path(identifier_).c_str(), kLauncherInterface, "Update",
      g_variant_new("(sa{sv})", launcher_entry_uri(identifier_).c_str(), &properties), nullptr);
}

}  // namespace nib::gtk
