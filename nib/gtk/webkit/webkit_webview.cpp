#include "nib/gtk/webkit/webkit_webview.h"

#include <filesystem>
#include <utility>

#include "nib/browsing/file_drop.h"
#include "nib/browsing/zoom_levels.h"
#include "nib/core/startup_timeline.h"
#include "nib/gtk/webkit/bar_presence.h"
#include "nib/gtk/webkit/browser_arguments.h"
#include "nib/gtk/webkit/context_menu.h"
#include "nib/gtk/webkit/dropped_files.h"
#include "nib/gtk/webkit/startup_marks.h"
#include "nib/gtk/webkit/view_shortcuts.h"

namespace nib::gtk {
namespace {

constexpr const char* kLabelKey = "nib-webview-label";

GObjectRef<WebKitUserContentManager> content_manager(const std::vector<std::string>& scripts) {
  auto manager = GObjectRef<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
  for (const std::string& source : scripts) {
    WebKitUserScript* script =
        webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager.get(), script);
    webkit_user_script_unref(script);
  }
  return manager;
}

// Developer tools stay off unless the definition turns them on (the inspector shortcut then does
// nothing either); back/forward swipe gestures are off; the engine has no page-zoom shortcuts of
// its own, so zoom by Ctrl with plus, minus, 0 or the wheel exists only where the definition
// turns it on (see view_shortcuts.h and on_scroll). The page
// cache is off: a page left by navigation is not kept suspended in memory for going back, which
// a hosted application (one page that changes itself) has no use for.
GObjectRef<WebKitSettings> view_settings(const WindowDefinition& definition,
                                         WebKitHardwareAccelerationPolicy acceleration) {
  auto settings = GObjectRef<WebKitSettings>::adopt(webkit_settings_new_with_settings(
      "enable-developer-extras", definition.devtools.value_or(false) ? TRUE : FALSE,
      "enable-back-forward-navigation-gestures", FALSE, "enable-javascript",
      definition.javascript_disabled ? FALSE : TRUE, "hardware-acceleration-policy", acceleration,
      "enable-page-cache", FALSE, nullptr));
  if (definition.user_agent) {
    webkit_settings_set_user_agent(settings.get(), definition.user_agent->c_str());
  }
  return settings;
}

GdkRGBA to_gdk(const Color& color) {
  constexpr double kMax = 255.0;
  return {color.red / kMax, color.green / kMax, color.blue / kMax, color.alpha / kMax};
}

}  // namespace

std::string_view webview_label_of(WebKitWebView* view) {
  const auto* label = static_cast<const std::string*>(g_object_get_data(G_OBJECT(view), kLabelKey));
  return label != nullptr ? std::string_view(*label) : std::string_view();
}

WebkitWebview::WebkitWebview(const WebkitEnvironment& environment, const WindowSetup& setup,
                             PlatformHost& host, std::function<void()> first_page_committed)
    : WebkitWebview(environment, *setup.definition, host, setup.page_scripts, nullptr,
                    setup.product_name) {
  first_page_committed_ = std::move(first_page_committed);
  zoom_ = setup.zoom;
  start_at_kept_zoom();
  badge_ = setup.badge;
  give_badge_api();
  // Only the configured window watches for an upgrade of the program; app windows close with it.
  // Run from an AppImage, it updates the image itself and watches that.
  const std::filesystem::path data_folder =
      std::filesystem::path(g_get_user_data_dir()) / setup.identifier;
  const std::filesystem::path image = running_appimage();
  if (!image.empty() && setup.updates != nullptr) {
    image_updates_ = std::make_unique<AppImageUpdates>(*setup.updates, image, data_folder);
  }
  restart_bar_ = std::make_unique<RestartBar>(
      setup.product_name, data_folder,
      [this] {
        const gchar* uri = webkit_web_view_get_uri(view_.get());
        return std::string(uri != nullptr ? uri : "");
      },
      [this] { gtk_window_close(GTK_WINDOW(gtk_widget_get_toplevel(widget()))); }, image);
  keep_in_box_while_shown(content_.get(), restart_bar_->widget(), BarPlace::top, widget());
  g_object_set_data_full(G_OBJECT(view_.get()), kLabelKey, new std::string(setup.definition->label),
                         [](gpointer label) { delete static_cast<std::string*>(label); });
}

WebkitWebview::WebkitWebview(WebkitWebview& opener, const WindowDefinition& definition)
    : WebkitWebview(opener.environment_, definition, opener.host_, {}, opener.view_.get(),
                    opener.product_name_) {
  root_ = opener.root_;
  zoom_ = opener.zoom_;
  start_at_kept_zoom();
  badge_ = opener.badge_;
  give_badge_api();
}

WebkitWebview::WebkitWebview(const WebkitEnvironment& environment,
                             const WindowDefinition& definition, PlatformHost& host,
                             const std::vector<std::string>& page_scripts, WebKitWebView* related,
                             const std::string& product_name)
    : context_(environment.context()),
      host_(host),
      permissions_(environment.permissions()),
      spell_checking_(environment.spell_checking()),
      zoom_keys_(definition.zoom_hotkeys_enabled),
      environment_(environment),
      definition_(definition),
      product_name_(product_name) {
  auto settings = view_settings(definition, environment.acceleration_policy());
  auto scripts = content_manager(page_scripts);
  auto policies =
      GObjectRef<WebKitWebsitePolicies>::adopt(webkit_website_policies_new_with_policies(
          "autoplay",
          engine_options(definition).autoplay_without_gesture ? WEBKIT_AUTOPLAY_ALLOW
                                                              : WEBKIT_AUTOPLAY_ALLOW_WITHOUT_SOUND,
          nullptr));
  // A related view shares its opener's context; the engine refuses a context named beside it.
  WebKitWebContext* context = related != nullptr ? nullptr : environment.context();
  view_ = GObjectRef<WebKitWebView>::retain(WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings.get(),
                   "user-content-manager", scripts.get(), "website-policies", policies.get(),
                   "related-view", related, nullptr)));

  g_signal_connect(view_.get(), "load-changed", G_CALLBACK(on_load_changed), this);
  g_signal_connect(view_.get(), "load-failed", G_CALLBACK(on_load_failed), this);
  g_signal_connect(view_.get(), "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(view_.get(), "create", G_CALLBACK(on_create), this);
  g_signal_connect(view_.get(), "key-press-event", G_CALLBACK(on_key_press), this);
  g_signal_connect_after(view_.get(), "key-press-event", G_CALLBACK(on_unclaimed_key), this);
  g_signal_connect(view_.get(), "scroll-event", G_CALLBACK(on_scroll), this);
  g_signal_connect(view_.get(), "show-notification", G_CALLBACK(on_show_notification), this);
  g_signal_connect(view_.get(), "enter-fullscreen", G_CALLBACK(on_fullscreen), GINT_TO_POINTER(1));
  g_signal_connect(view_.get(), "leave-fullscreen", G_CALLBACK(on_fullscreen), GINT_TO_POINTER(0));
  g_signal_connect(view_.get(), "permission-request", G_CALLBACK(on_permission_request), this);
  g_signal_connect(view_.get(), "query-permission-state", G_CALLBACK(on_permission_query), this);
  g_signal_connect(view_.get(), "context-menu", G_CALLBACK(on_context_menu), this);
  hand_dropped_files_to_page(view_.get());
  recovery_ = std::make_unique<WebkitRecovery>(
      view_.get(), [this] { return background_; }, product_name);
  dialogs_ = std::make_unique<PageDialogs>(view_.get(), *recovery_);
  g_signal_connect(context_, "download-started", G_CALLBACK(on_download_started), this);

  find_ = std::make_unique<FindBar>(view_.get());
  content_ = GObjectRef<GtkBox>::retain(GTK_BOX(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0)));
  gtk_box_pack_start(content_.get(), widget(), TRUE, TRUE, 0);
  keep_in_box_while_shown(content_.get(), find_->widget(), BarPlace::above_the_page, widget());
  keep_in_box_while_shown(content_.get(), zoom_indicator_.widget(), BarPlace::above_the_page,
                          widget());
  keep_in_box_while_shown(content_.get(), downloads_.widget(), BarPlace::bottom, widget());
  gtk_widget_show(widget());
}

WebkitWebview::~WebkitWebview() {
  close_.reset();
  dialogs_.reset();
  recovery_.reset();
  g_signal_handlers_disconnect_by_data(context_, this);
  g_signal_handlers_disconnect_by_data(view_.get(), this);
}

void WebkitWebview::set_background(const Color& color) {
  background_ = color;
  show_canvas();
}

void WebkitWebview::show_canvas() {
  const GdkRGBA rgba = to_gdk(committed_ ? page_canvas(*committed_, background_) : background_);
  webkit_web_view_set_background_color(view_.get(), &rgba);
}

void WebkitWebview::load(const std::string& address, const std::string& warm_up) {
  if (!warm_up.empty()) {
    // The engine asks its network process for the connection here, before it hands the load to
    // the page process. That process asks for this load's navigation decision before it takes
    // the next load, so the decision comes before the first page commits and is refused
    // (on_decide_policy): the address is never requested, and no history entry is made for it.
    // The navigation that later goes there takes over the connection if it is still being
    // opened, or finds it open.
    warm_up_ = warm_up;
    startup_mark("warm-up-requested", warm_up);
    webkit_web_view_load_uri(view_.get(), warm_up.c_str());
  }
  startup_mark("load-requested", address);
  webkit_web_view_load_uri(view_.get(), address.c_str());
}

void WebkitWebview::print() {
  dialogs_->print();
}

void WebkitWebview::on_close(std::function<void()> agreed, std::function<void()> stayed) {
  close_ = std::make_unique<PageClose>(view_.get(), std::move(agreed), std::move(stayed));
}

void WebkitWebview::request_close() {
  if (close_) {
    close_->request();
  }
}

void WebkitWebview::end_session() {
  if (close_) {
    close_->end_session();
  }
}

std::optional<std::string> WebkitWebview::evaluate_script(std::string script) {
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

bool WebkitWebview::is_warm_up(const char* uri) const {
  return uri != nullptr && !warm_up_.empty() && warm_up_ == uri;
}

void WebkitWebview::first_page_done() {
  warm_up_.clear();
  if (auto done = std::exchange(first_page_committed_, nullptr)) {
    done();
  }
}

void WebkitWebview::on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
  mark_load_event(view, event);
  if (event == WEBKIT_LOAD_FINISHED) {
    auto* webview = static_cast<WebkitWebview*>(self);
    const char* uri = webkit_web_view_get_uri(view);
    if (webview->image_updates_ && uri != nullptr) {
      webview->image_updates_->page_loaded(uri);
    }
  }
  if (event == WEBKIT_LOAD_COMMITTED) {
    auto* webview = static_cast<WebkitWebview*>(self);
    const char* uri = webkit_web_view_get_uri(view);
    webview->committed_ = uri != nullptr ? uri : "";
    webview->show_canvas();
    webview->start_at_kept_zoom();  // a page in a new web process starts at 100 % otherwise
    webview->recovery_->committed(uri);
    webview->host_.page_committed(webview_label_of(view));
    webview->first_page_done();
  }
}

gboolean WebkitWebview::on_load_failed(WebKitWebView* /*view*/, WebKitLoadEvent /*event*/,
                                       gchar* uri, GError* error, gpointer self) {
  auto* webview = static_cast<WebkitWebview*>(self);
  startup_mark("load-failed", uri != nullptr ? uri : "");
  // The warm-up load, should the engine report it as cancelled by the first page's load, is not
  // the first page: nothing is shown for it and the first page is still awaited.
  if (webview->is_warm_up(uri)) {
    return TRUE;
  }
  webview->first_page_done();
  return webview->recovery_->load_failed(uri, error) ? TRUE : FALSE;
}

gboolean WebkitWebview::on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request,
                                              gpointer self) {
  auto* webview = static_cast<WebkitWebview*>(self);
  return webview->permissions_.request(view, request, *webview->recovery_) ? TRUE : FALSE;
}

gboolean WebkitWebview::on_permission_query(WebKitWebView* /*view*/,
                                            WebKitPermissionStateQuery* query, gpointer self) {
  return static_cast<WebkitWebview*>(self)->permissions_.query(query) ? TRUE : FALSE;
}

void WebkitWebview::on_download_started(WebKitWebContext* /*context*/, WebKitDownload* download,
                                        gpointer self) {
  auto* webview = static_cast<WebkitWebview*>(self);
  if (webkit_download_get_web_view(download) != webview->view_.get()) {
    return;
  }
  if (webview->root_ == webview || webview->committed_) {
    webview->downloads_.add(download);
    return;
  }
  // An app window whose first page turned out to be a download (an export link, a pop-up of a
  // file's address): the main window's bar shows it, and the window, which would stay blank,
  // closes as its page would close it.
  webview->root_->downloads_.add(download);
  webkit_web_view_try_close(webview->view_.get());
}

// An element's fullscreen request (a video, a game) makes the window fullscreen; Escape or the
// page's own exit returns it. The engine sizes the page; the window follows here.
gboolean WebkitWebview::on_fullscreen(WebKitWebView* view, gpointer entering) {
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
  if (GTK_IS_WINDOW(toplevel)) {
    if (GPOINTER_TO_INT(entering) != 0) {
      gtk_window_fullscreen(GTK_WINDOW(toplevel));
    } else {
      gtk_window_unfullscreen(GTK_WINDOW(toplevel));
    }
  }
  return FALSE;  // the engine goes on with its own part
}

void WebkitWebview::give_badge_api() {
  if (badge_) {
    environment_.launcher_badge().attach(
        view_.get(), webkit_web_view_get_user_content_manager(view_.get()), badge_);
  }
}

void WebkitWebview::start_at_kept_zoom() {
  if (zoom_keys_ && zoom_) {
    webkit_web_view_set_zoom_level(view_.get(), zoom_->level());
  }
}

void WebkitWebview::zoom(ViewShortcut shortcut) {
  const double level = zoomed_level(webkit_web_view_get_zoom_level(view_.get()), shortcut);
  webkit_web_view_set_zoom_level(view_.get(), level);
  if (zoom_) {
    zoom_->set(level);
  }
  zoom_indicator_.show(level);
}

// Ctrl with the wheel zooms where the definition turns zoom keys on: one step per notch, or per
// notch's worth of smooth scrolling (a touchpad's small deltas add up).
gboolean WebkitWebview::on_scroll(GtkWidget* /*widget*/, GdkEventScroll* event, gpointer self) {
  auto* webview = static_cast<WebkitWebview*>(self);
  const auto modifiers = event->state & (GDK_CONTROL_MASK | GDK_SHIFT_MASK | GDK_MOD1_MASK);
  if (!webview->zoom_keys_ || modifiers != GDK_CONTROL_MASK) {
    return FALSE;
  }
  double& travel = webview->wheel_travel_;
  if (event->direction == GDK_SCROLL_SMOOTH) {
    travel += event->delta_y;
  } else if (event->direction == GDK_SCROLL_UP || event->direction == GDK_SCROLL_DOWN) {
    travel = event->direction == GDK_SCROLL_UP ? -1.0 : 1.0;
  }
  while (travel <= -1.0 || travel >= 1.0) {
    webview->zoom(travel < 0 ? ViewShortcut::zoom_in : ViewShortcut::zoom_out);
    travel += travel < 0 ? 1.0 : -1.0;
  }
  return TRUE;
}

// The program shows the page's notifications itself, so that the desktop attributes them to the
// app and a click brings this window forward (desktop_notifier.h).
gboolean WebkitWebview::on_show_notification(WebKitWebView* view, WebKitNotification* notification,
                                             gpointer self) {
  auto* webview = static_cast<WebkitWebview*>(self);
  return webview->environment_.notifier().show(view, notification, webview->product_name_) ? TRUE
                                                                                           : FALSE;
}

gboolean WebkitWebview::on_key_press(GtkWidget* /*widget*/, GdkEventKey* event, gpointer self) {
  auto* webview = static_cast<WebkitWebview*>(self);
  webview->spell_checking_.enable();  // before the page sees its first key
  switch (view_shortcut(event->keyval, static_cast<GdkModifierType>(event->state),
                        webview->zoom_keys_)) {
    case ViewShortcut::zoom_in:  // the page first: on_unclaimed_key
    case ViewShortcut::zoom_out:
    case ViewShortcut::zoom_reset:
    case ViewShortcut::after_page:
    case ViewShortcut::find_in_page:
    case ViewShortcut::browser_key_off:  // the engine binds none of them
    case ViewShortcut::page_key:
      break;
  }
  return FALSE;
}

gboolean WebkitWebview::on_unclaimed_key(GtkWidget* /*widget*/, GdkEventKey* event, gpointer self) {
  auto* webview = static_cast<WebkitWebview*>(self);
  const ViewShortcut shortcut =
      view_shortcut(event->keyval, static_cast<GdkModifierType>(event->state), webview->zoom_keys_);
  if (shortcut == ViewShortcut::zoom_in || shortcut == ViewShortcut::zoom_out ||
      shortcut == ViewShortcut::zoom_reset) {
    webview->zoom(shortcut);
    return TRUE;
  }
  switch (unclaimed_key(event->keyval, static_cast<GdkModifierType>(event->state),
                        webview->find_->is_open())) {
    case UnclaimedKey::reload:
      webview->recovery_->reload(false);
      return TRUE;
    case UnclaimedKey::reload_bypassing_cache:
      webview->recovery_->reload(true);
      return TRUE;
    case UnclaimedKey::print:
      webview->print();
      return TRUE;
    case UnclaimedKey::find:
      webview->find_->open();
      return TRUE;
    case UnclaimedKey::find_next:
      webview->find_->next();
      return TRUE;
    case UnclaimedKey::find_previous:
      webview->find_->previous();
      return TRUE;
    case UnclaimedKey::close_find:
      webview->find_->close();
      return TRUE;
    case UnclaimedKey::close_window:
      if (webview->host_.close_requested(webview->definition_.label)) {
        webview->request_close();
      }
      return TRUE;
    case UnclaimedKey::quit:
      webview->host_.quit_requested();
      return TRUE;
    case UnclaimedKey::none:
      break;
  }
  return FALSE;
}

gboolean WebkitWebview::on_context_menu(WebKitWebView* /*view*/, WebKitContextMenu* menu,
                                        GdkEvent* /*event*/, WebKitHitTestResult* /*hit*/,
                                        gpointer /*self*/) {
  remove_window_entries(menu);
  return FALSE;  // show what is left
}

// A link or form that targets a new window goes on to the create signal, where every
// new-window request is decided; every other navigation is decided by the framework
// (top_navigation.h): a mailto: or tel: link leaves the page and goes to the system's handler.
gboolean WebkitWebview::on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                         WebKitPolicyDecisionType type, gpointer self) {
  auto* webview = static_cast<WebkitWebview*>(self);
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    // The warm-up load only opened a connection; as a page it is never loaded.
    if (webview->is_warm_up(uri)) {
      startup_mark("warm-up-refused", uri);
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    mark_navigation_decision(decision, type);
    // A file dropped where the page does not take it is not opened in the app's place.
    if (uri == nullptr || refuse_top_level_navigation(uri)) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    const char* top = webkit_web_view_get_uri(view);
    TopNavigationRequest request;
    request.address = uri;
    request.top_address = top != nullptr ? top : "";
    // The engine keeps remote pages off the private scheme itself (it is registered as local),
    // so a navigation there that reaches this point is one the engine let through.
    request.programs_own = true;
    request.user_gesture = webkit_navigation_action_is_user_gesture(action) != FALSE;
    if (webview->host_.answer_top_navigation(request) != TopNavigation::load) {
      webkit_policy_decision_ignore(decision);  // the page stays as it is
      return TRUE;
    }
  }
  return FALSE;
}

// window.open and links or forms with a target: the framework decides (new_window_policy.h) and
// makes the app window, whose web view (related to this one) goes to the engine; anything else
// gets no view at all.
GtkWidget* WebkitWebview::on_create(WebKitWebView* view, WebKitNavigationAction* action,
                                    gpointer self) {
  auto* webview = static_cast<WebkitWebview*>(self);
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const char* opener = webkit_web_view_get_uri(view);
  const bool script =
      webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_OTHER;
  NewWindowRequest request;
  request.url = uri != nullptr ? uri : "";
  request.trigger = script ? NewWindowTrigger::script : NewWindowTrigger::link;
  request.user_gesture = webkit_navigation_action_is_user_gesture(action) != FALSE;
  // The engine does not tell whether the page asked for no opener.
  request.opener_url = opener != nullptr ? opener : "";
  const auto answer = webview->host_.answer_new_window(webview->definition_.label, request);
  if (answer.window == nullptr) {
    return nullptr;
  }
  // This backend made the window, around one of its own web views.
  return static_cast<WebkitWebview&>(answer.window->webview()).widget();
}

}  // namespace nib::gtk
