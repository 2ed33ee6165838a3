/*
 * Builds one web view on the shared engine context, with its own settings, page scripts and
 * autoplay policy, and passes its signals on to the host. The signal handlers are static and get
 * the object back through their user data pointer, so the object has to disconnect them before it
 * goes. A committed load is reported to the host and runs the first-page callback, which a failed
 * load runs as well. A page's wish for a new window, whether it comes as a policy decision or as a
 * create signal, reaches the host as an address, and the engine opens nothing itself.
 */
#include "nib/gtk/webkit_webview.h"

#include <utility>

#include "nib/gtk/browser_arguments.h"

namespace nib::gtk {
namespace {

// Key of the label stored on the view itself; the constructor writes it and webview_label_of reads
// it.
constexpr const char* kLabelKey = "nib-webview-label";

// Scripts are added in list order and run in every frame, not just the main one, before the
// document's own scripts.
GObjectRef<WebKitUserContentManager> content_manager(const std::vector<std::string>& scripts) {
  auto manager = GObjectRef<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
  for (const std::string& source : scripts) {
    WebKitUserScript* script =
        webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager.get(), script);
    // The manager holds its own reference to the script, so the one from webkit_user_script_new is
    // given back here; otherwise each script would leak.
    webkit_user_script_unref(script);
  }
  return manager;
}

// Developer tools stay off unless the definition turns them on (the inspector shortcut then does
// nothing either); back/forward swipe gestures are off; the engine has no page-zoom shortcuts of
// its own, so zoom by Ctrl with plus, minus, 0 or the wheel stays off without more. The page
// cache is off: a page left by navigation is not kept suspended in memory for going back, which
// a hosted application (one page that changes itself) has no use for.
GObjectRef<WebKitSettings> view_settings(const WindowDefinition& definition,
                                         WebKitHardwareAccelerationPolicy acceleration) {
  auto settings = GObjectRef<WebKitSettings>::adopt(webkit_settings_new_with_settings(
      "enable-developer-extras", definition.devtools.value_or(false) ? TRUE : FALSE,
      "enable-back-forward-navigation-gestures", FALSE, "enable-javascript",
      definition.javascript_disabled ? FALSE : TRUE, "hardware-acceleration-policy", acceleration,
      "enable-page-cache", FALSE, nullptr));
  // Without a user agent in the definition the engine keeps its default one.
  if (definition.user_agent) {
    webkit_settings_set_user_agent(settings.get(), definition.user_agent->c_str());
  }
  return settings;
}

// GDK takes channels from 0 to 1, so 255 becomes 1.0 and 51 becomes 0.2.
GdkRGBA to_gdk(const Color& color) {
  constexpr double kMax = 255.0;
  return {color.red / kMax, color.green / kMax, color.blue / kMax, color.alpha / kMax};
}

}  // namespace

// The result points into the string stored on the view and must not be kept longer than the view.
// A view that carries no label gives an empty result.
std::string_view webview_label_of(WebKitWebView* view) {
  const auto* label = static_cast<const std::string*>(g_object_get_data(G_OBJECT(view), kLabelKey));
  return label != nullptr ? std::string_view(*label) : std::string_view();
}

WebkitWebview::WebkitWebview(const WebkitEnvironment& environment, const WindowSetup& setup,
                             PlatformHost& host, std::function<void()> first_page_committed)
    : host_(host), first_page_committed_(std::move(first_page_committed)) {
  const WindowDefinition& definition = *setup.definition;
  auto settings = view_settings(definition, environment.acceleration_policy());
  auto scripts = content_manager(setup.page_scripts);
  auto policies =
      GObjectRef<WebKitWebsitePolicies>::adopt(webkit_website_policies_new_with_policies(
          "autoplay",
          engine_options(definition).autoplay_without_gesture ? WEBKIT_AUTOPLAY_ALLOW
                                                              : WEBKIT_AUTOPLAY_ALLOW_WITHOUT_SOUND,
          nullptr));
  // The context, the content manager and the policies can only be given while the view is being
  // constructed, so all are made first. A new widget starts with a floating reference rather than
  // an owned one, hence retain here where the plain objects above use adopt.
  view_ = GObjectRef<WebKitWebView>::retain(WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", environment.context(), "settings", settings.get(),
      "user-content-manager", scripts.get(), "website-policies", policies.get(), nullptr)));

  // The view owns this copy of the label and frees it through the callback, so the label can be
  // read from the view alone, without this object.
  g_object_set_data_full(G_OBJECT(view_.get()), kLabelKey, new std::string(definition.label),
                         [](gpointer label) { delete static_cast<std::string*>(label); });
  g_signal_connect(view_.get(), "load-changed", G_CALLBACK(on_load_changed), this);
  g_signal_connect(view_.get(), "load-failed", G_CALLBACK(on_load_failed), this);
  g_signal_connect(view_.get(), "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(view_.get(), "create", G_CALLBACK(on_create), this);
}

WebkitWebview::~WebkitWebview() {
  // The view is reference counted and a container may still hold it after this object is gone; a
  // later signal would then call a handler with a dangling pointer.
  g_signal_handlers_disconnect_by_data(view_.get(), this);
}

void WebkitWebview::set_background(const Color& color) {
  const GdkRGBA rgba = to_gdk(color);
  webkit_web_view_set_background_color(view_.get(), &rgba);
}

void WebkitWebview::load(const std::string& address) {
  webkit_web_view_load_uri(view_.get(), address.c_str());
}

std::optional<std::string> WebkitWebview::evaluate_script(std::string script) {
  // The script runs asynchronously and no callback is given, so this returns before it has run,
  // and neither its value nor an exception is reported here.
  webkit_web_view_evaluate_javascript(view_.get(), script.c_str(),
                                      static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
                                      nullptr, nullptr);
  return std::nullopt;
}

PhysicalPosition WebkitWebview::position() const {
  GtkWidget* widget = GTK_WIDGET(view_.get());
  GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
  int x = 0;
  int y = 0;
  // Maps the view's own corner (0, 0) into the top-level window. GTK answers in logical pixels:
  // (0, 30) at scale 2 is returned as (0, 60).
  gtk_widget_translate_coordinates(widget, toplevel, 0, 0, &x, &y);
  const int scale = gtk_widget_get_scale_factor(widget);
  return {x * scale, y * scale};
}

PhysicalSize WebkitWebview::size() const {
  GtkWidget* widget = GTK_WIDGET(view_.get());
  const int scale = gtk_widget_get_scale_factor(widget);
  return {static_cast<std::uint32_t>(gtk_widget_get_allocated_width(widget) * scale),
          static_cast<std::uint32_t>(gtk_widget_get_allocated_height(widget) * scale)};
}

void WebkitWebview::first_page_done() {
  // The member is emptied before the call, so the callback runs at most once, even if it leads
  // back here or more pages load later.
  if (auto done = std::exchange(first_page_committed_, nullptr)) {
    done();
  }
}

void WebkitWebview::on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
  // Only the commit counts, the point where the new page replaces the old one; the started,
  // redirected and finished events pass without effect.
  if (event == WEBKIT_LOAD_COMMITTED) {
    auto* webview = static_cast<WebkitWebview*>(self);
    webview->host_.page_committed(webview_label_of(view));
    webview->first_page_done();
  }
}

gboolean WebkitWebview::on_load_failed(WebKitWebView* /*view*/, WebKitLoadEvent /*event*/,
                                       gchar* /*uri*/, GError* /*error*/, gpointer self) {
  // A failure also settles the first page, so whoever waits for the callback is not left waiting.
  static_cast<WebkitWebview*>(self)->first_page_done();
  return FALSE;  // let the engine show its error page
}

gboolean WebkitWebview::on_decide_policy(WebKitWebView* /*view*/, WebKitPolicyDecision* decision,
                                         WebKitPolicyDecisionType type, gpointer self) {
  // FALSE leaves ordinary navigations and responses to the engine's default handling.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;
  }
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // The decision is settled here, so the handler must return TRUE to keep the default one from
  // deciding again.
  webkit_policy_decision_ignore(decision);
  static_cast<WebkitWebview*>(self)->host_.new_window_requested(uri != nullptr ? uri : "");
  return TRUE;
}

GtkWidget* WebkitWebview::on_create(WebKitWebView* /*view*/, WebKitNavigationAction* action,
                                    gpointer self) {
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  static_cast<WebkitWebview*>(self)->host_.new_window_requested(uri != nullptr ? uri : "");
  return nullptr;  // no window of our own
}

}  // namespace nib::gtk
