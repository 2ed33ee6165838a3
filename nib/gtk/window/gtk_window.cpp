/*
 * Builds a top-level GTK window around one web view from its setup, answers questions about its
 * frame and state, and passes GTK signals on to the host. The constructor applies the definition
 * before it connects its handlers, then loads the page and shows the window if asked. GDK measures
 * in logical pixels, and the position and size getters turn these into physical ones. Several
 * getters need the GdkWindow, which exists only once the widget is realized, and have a fallback
 * until then. Teardown can begin with GTK destroying the window or with this object being deleted;
 * destroyed_ tells the two apart.
 */
#include "nib/gtk/window/gtk_window.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "nib/core/startup_timeline.h"
#include "nib/gtk/system/gtk_displays.h"
#include "nib/gtk/window/gdk_icon.h"
#include "nib/gtk/window/system_theme.h"

namespace nib::gtk {
namespace {

// Rounds to the nearest whole pixel, halves away from zero: 800.5 gives 801.
int logical_pixels(double value) {
  return static_cast<int>(std::lround(value));
}

std::string css_background(const Color& color) {
  char rule[128];
  std::snprintf(rule, sizeof rule, "window { background-color: rgba(%u, %u, %u, %.4f); }",
                color.red, color.green, color.blue, color.alpha / 255.0);
  return rule;
}

// A limit on one side alone still fills in the other: a minimum width of 400 gives 400 by 0, and a
// missing maximum becomes G_MAXSHORT, 32767. The mask tells GTK which fields count, so a
// definition without limits sets no hints.
void apply_size_limits(GtkWindow* window, const WindowDefinition& definition) {
  GdkGeometry limits{};
  int mask = 0;
  if (definition.min_width || definition.min_height) {
    limits.min_width = logical_pixels(definition.min_width.value_or(0));
    limits.min_height = logical_pixels(definition.min_height.value_or(0));
    mask |= GDK_HINT_MIN_SIZE;
  }
  if (definition.max_width || definition.max_height) {
    limits.max_width = logical_pixels(definition.max_width.value_or(G_MAXSHORT));
    limits.max_height = logical_pixels(definition.max_height.value_or(G_MAXSHORT));
    mask |= GDK_HINT_MAX_SIZE;
  }
  if (mask != 0) {
    gtk_window_set_geometry_hints(window, nullptr, &limits, static_cast<GdkWindowHints>(mask));
  }
}

}  // namespace

GtkPlatformWindow::GtkPlatformWindow(const WindowSetup& setup,
                                     std::unique_ptr<WebkitWebview> webview, PlatformHost& host)
    : window_(GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL))),
      background_css_(GObjectRef<GtkCssProvider>::adopt(gtk_css_provider_new())),
      webview_(std::move(webview)),
      host_(host),
      label_(setup.definition->label),
      background_color_(setup.definition->background_color),
      page_background_(setup.background),
      forced_theme_(setup.definition->theme),
      maximizable_(setup.definition->maximizable),
      minimizable_(setup.definition->minimizable),
      always_on_top_(setup.definition->always_on_top) {
  const WindowDefinition& definition = *setup.definition;
  gtk_window_set_title(window_, definition.title.c_str());
  gtk_window_set_default_size(window_, logical_pixels(definition.width),
                              logical_pixels(definition.height));
  apply_size_limits(window_, definition);
  gtk_window_set_resizable(window_, definition.resizable ? TRUE : FALSE);
  gtk_window_set_decorated(window_, definition.decorations ? TRUE : FALSE);
  gtk_window_set_deletable(window_, definition.closable ? TRUE : FALSE);
  gtk_window_set_keep_above(window_, definition.always_on_top ? TRUE : FALSE);
  gtk_window_set_keep_below(window_, definition.always_on_bottom ? TRUE : FALSE);
  gtk_window_set_skip_taskbar_hint(window_, definition.skip_taskbar ? TRUE : FALSE);
  gtk_window_set_focus_on_map(window_, definition.focus ? TRUE : FALSE);
  // The first match wins: a given placement, then centering, then the definition's position, which
  // counts only when both x and y are set.
  if (setup.placement) {
    apply_placement(*setup.placement);
  } else if (definition.center) {
    gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
  } else if (definition.x && definition.y) {
    gtk_window_move(window_, logical_pixels(*definition.x), logical_pixels(*definition.y));
  }
  if (auto icon = pixbuf_of(setup.icon)) {
    gtk_window_set_icon(window_, icon.get());
  }
  // These settings are shared by the program's windows on the screen, so a forced theme reaches
  // beyond this one. It is set before the handlers below are connected, so it does not call back
  // into this half-built object.
  if (forced_theme_) {
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme",
                 *forced_theme_ == Theme::dark ? TRUE : FALSE, nullptr);
  }

  // The provider is attached once, to this window's own style context, so the rule does not style
  // its children. Later colour changes only reload the provider.
  gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(window_)),
                                 GTK_STYLE_PROVIDER(background_css_.get()),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  apply_background();
  // The settings object outlives the window, so these two handlers must be disconnected by hand
  // when the window goes.
  GtkSettings* settings = gtk_widget_get_settings(GTK_WIDGET(window_));
  g_signal_connect(settings, "notify::gtk-theme-name", G_CALLBACK(on_theme_changed), this);
  g_signal_connect(settings, "notify::gtk-application-prefer-dark-theme",
                   G_CALLBACK(on_theme_changed), this);

  gtk_container_add(GTK_CONTAINER(window_), webview_->content());
  g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
  connect_window_events(definition.drag_drop_enabled);

  // A related window ends its setup here: the load, the maximized and fullscreen states and the
  // showing below do not apply to it.
  if (setup.related) {
    open_as_app_window(*setup.related);
    return;
  }
  webview_->load(setup.start_address, setup.warm_up_address);
  if (definition.maximized) {
    gtk_window_maximize(window_);
  }
  if (definition.fullscreen) {
    gtk_window_fullscreen(window_);
  }
  if constexpr (kStartupTimeline) {
    // The plus turns the lambda into a plain function pointer, which G_CALLBACK can cast.
    // Returning FALSE lets other handlers see the event.
    g_signal_connect(window_, "map-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer) {
                       startup_mark("window-mapped");
                       return FALSE;
                     }),
                     nullptr);
  }
  if (definition.visible) {
    gtk_widget_show_all(GTK_WIDGET(window_));
    startup_mark("window-shown");
  } else {
    // The top-level stays hidden, but its content is marked visible now, so showing the window
    // alone later is enough to bring it up.
    gtk_widget_show(webview_->content());
  }
}

GtkPlatformWindow::~GtkPlatformWindow() {
  if (popup_ != nullptr) {
    gtk_widget_destroy(popup_);
  }
  g_signal_handlers_disconnect_by_data(gtk_widget_get_settings(GTK_WIDGET(window_)), this);
  g_signal_handlers_disconnect_by_data(webview_->widget(), this);
  // When the object goes first, the handlers are dropped before the window is destroyed;
  // on_destroy would otherwise call the host from within this destructor.
  if (!destroyed_) {
    g_signal_handlers_disconnect_by_data(window_, this);
    gtk_widget_destroy(GTK_WIDGET(window_));
  }
}

void GtkPlatformWindow::on_destroy(GtkWidget* /*widget*/, gpointer self) {
  auto* window = static_cast<GtkPlatformWindow*>(self);
  // Set before the host is called, because the host may delete this object there and the
  // destructor reads the flag.
  window->destroyed_ = true;
  g_signal_handlers_disconnect_by_data(gtk_widget_get_settings(GTK_WIDGET(window->window_)),
                                       window);
  // A copy, since label_ would be freed with the object while the host still holds a reference to
  // it.
  const std::string label = window->label_;
  window->host_.window_destroyed(label);  // may delete `window`
}

// With a forced theme, a change in the settings still sends the event, which then carries the
// forced theme.
void GtkPlatformWindow::on_theme_changed(GObject* /*settings*/, GParamSpec* /*property*/,
                                         gpointer self) {
  auto* window = static_cast<GtkPlatformWindow*>(self);
  window->apply_background();
  window->host_.window_event(window->label_, window_events::ThemeChanged{window->theme()});
}

// The definition's colour wins over the page background for the current theme. Window and web view
// get the same colour, and loading the provider replaces its earlier rule.
void GtkPlatformWindow::apply_background() {
  const Color color = background_color_.value_or(theme() == Theme::dark ? page_background_.dark
                                                                        : page_background_.light);
  const std::string css = css_background(color);
  gtk_css_provider_load_from_data(background_css_.get(), css.c_str(), -1, nullptr);
  webview_->set_background(color);
}

int GtkPlatformWindow::scale() const {
  return gtk_widget_get_scale_factor(GTK_WIDGET(window_));
}

// Before the window is realized no flags are set, so it counts as neither minimized nor
// fullscreen.
GdkWindowState GtkPlatformWindow::window_state() const {
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window_));
  return gdk_window != nullptr ? gdk_window_get_state(gdk_window) : GdkWindowState{};
}

std::string GtkPlatformWindow::title() const {
  const char* title = gtk_window_get_title(window_);
  return title != nullptr ? title : "";
}

PhysicalPosition GtkPlatformWindow::inner_position() const {
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window_));
  int x = 0;
  int y = 0;
  if (gdk_window != nullptr) {
    gdk_window_get_origin(gdk_window, &x, &y);
  }
  // The scale factor is a whole number: an origin of 100,50 at scale 2 is reported as 200,100. An
  // unrealized window reports 0,0.
  return {x * scale(), y * scale()};
}

// Measured from the window manager's frame, where inner_position() starts at the GdkWindow's own
// origin.
PhysicalPosition GtkPlatformWindow::outer_position() const {
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window_));
  GdkRectangle frame{};
  if (gdk_window != nullptr) {
    gdk_window_get_frame_extents(gdk_window, &frame);
  }
  return {frame.x * scale(), frame.y * scale()};
}

PhysicalSize GtkPlatformWindow::inner_size() const {
  // Without the frame: where GTK draws it itself (client-side decorations, as on most Wayland
  // desktops) the window's own size holds its title bar and shadow too, while the default size
  // and resizes give the size without them. The remembered size is read here and given back as
  // the default size, so a restart keeps the same size. Read from the window's size now, not
  // from its allocation, which follows a resize only once the next frame is laid out.
  int width = 0;
  int height = 0;
  gtk_window_get_size(window_, &width, &height);
  return {static_cast<std::uint32_t>(width * scale()),
          static_cast<std::uint32_t>(height * scale())};
}

// Until the window is realized there are no frame extents, so the inner size is given instead.
PhysicalSize GtkPlatformWindow::outer_size() const {
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window_));
  if (gdk_window == nullptr) {
    return inner_size();
  }
  GdkRectangle frame{};
  gdk_window_get_frame_extents(gdk_window, &frame);
  return {static_cast<std::uint32_t>(frame.width * scale()),
          static_cast<std::uint32_t>(frame.height * scale())};
}

double GtkPlatformWindow::scale_factor() const {
  return scale();
}

// A forced theme takes precedence over the system's, here and so in the background and the theme
// event.
Theme GtkPlatformWindow::theme() const {
  return forced_theme_.value_or(system_theme(gtk_widget_get_settings(GTK_WIDGET(window_))));
}

std::optional<Monitor> GtkPlatformWindow::current_monitor() const {
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window_));
  // An unrealized window is on no monitor yet, so there is nothing to describe.
  if (gdk_window == nullptr) {
    return std::nullopt;
  }
  GdkMonitor* monitor =
      gdk_display_get_monitor_at_window(gdk_window_get_display(gdk_window), gdk_window);
  if (monitor == nullptr) {
    return std::nullopt;
  }
  return GtkDisplays::describe(monitor);
}

bool GtkPlatformWindow::is_focused() const {
  return gtk_window_is_active(window_) != FALSE;
}
bool GtkPlatformWindow::is_maximized() const {
  return gtk_window_is_maximized(window_) != FALSE;
}
bool GtkPlatformWindow::is_minimized() const {
  return (window_state() & GDK_WINDOW_STATE_ICONIFIED) != 0;
}
bool GtkPlatformWindow::is_fullscreen() const {
  return (window_state() & GDK_WINDOW_STATE_FULLSCREEN) != 0;
}
bool GtkPlatformWindow::is_visible() const {
  // This is the widget's own flag, which stays set while the window is minimized.
  return gtk_widget_get_visible(GTK_WIDGET(window_)) != FALSE;
}
bool GtkPlatformWindow::is_decorated() const {
  return gtk_window_get_decorated(window_) != FALSE;
}
bool GtkPlatformWindow::is_resizable() const {
  return gtk_window_get_resizable(window_) != FALSE;
}
bool GtkPlatformWindow::is_maximizable() const {
  // GTK has no such property to ask for, so the definition's value is kept and returned.
  return maximizable_;
}
bool GtkPlatformWindow::is_minimizable() const {
  return minimizable_;
}
bool GtkPlatformWindow::is_closable() const {
  return gtk_window_get_deletable(window_) != FALSE;
}
bool GtkPlatformWindow::is_always_on_top() const {
  // GTK offers no getter for keep-above, so this is what was requested; the window manager may not
  // have honoured it.
  return always_on_top_;
}
bool GtkPlatformWindow::is_enabled() const {
  return gtk_widget_get_sensitive(GTK_WIDGET(window_)) != FALSE;
}

// Both calls are requests to the window manager, so is_maximized() may still give the old state
// right afterwards. Before the window is shown, GTK keeps the request for when it appears.
void GtkPlatformWindow::set_maximized(bool maximized) {
  if (maximized) {
    gtk_window_maximize(window_);
  } else {
    gtk_window_unmaximize(window_);
  }
}

}  // namespace nib::gtk
