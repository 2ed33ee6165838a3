#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "nib/browsing/view_keys.h"
#include "nib/desktop/zoom_memory.h"
#include "nib/gtk/system/gobject_ref.h"
#include "nib/gtk/update/appimage_updates.h"
#include "nib/gtk/webkit/download_bar.h"
#include "nib/gtk/webkit/find_bar.h"
#include "nib/gtk/webkit/page_close.h"
#include "nib/gtk/webkit/page_dialogs.h"
#include "nib/gtk/webkit/restart_bar.h"
#include "nib/gtk/webkit/webkit_environment.h"
#include "nib/gtk/webkit/webkit_recovery.h"
#include "nib/gtk/webkit/zoom_indicator.h"
#include "nib/shell/page_background.h"
#include "nib/shell/platform.h"
#include "nib/shell/platform_window.h"

namespace nib::gtk {

// The label a web view was created with ("" for a view this backend did not create, and for the
// web view of an app window, which has no channel).
std::string_view webview_label_of(WebKitWebView* view);

// One WebKitWebView: its settings, page scripts, background, new-window handling, the
// completion of its first page, its error page and crash recovery (WebkitRecovery), the reload and
// print shortcuts and its context menu.
class WebkitWebview final : public PlatformWebview {
 public:
  WebkitWebview(const WebkitEnvironment& environment, const WindowSetup& setup, PlatformHost& host,
                std::function<void()> first_page_committed);
  // The web view of an app window that `opener` asked for: related to it (same session and web
  // process, the page keeps its opener), with `definition`'s settings, and without page scripts,
  // label or channel. It loads what the engine tells it to. Everything else is as for the
  // configured window's view: the error page and crash recovery, permission prompts, keys,
  // downloads, find bar and the page's close.
  WebkitWebview(WebkitWebview& opener, const WindowDefinition& definition);
  ~WebkitWebview() override;
  WebkitWebview(const WebkitWebview&) = delete;
  WebkitWebview& operator=(const WebkitWebview&) = delete;

  GtkWidget* widget() const { return GTK_WIDGET(view_.get()); }
  WebKitWebView* view() const { return view_.get(); }
  // What the window holds: the web view with the restart bar above it and the download bar below.
  GtkWidget* content() const { return GTK_WIDGET(content_.get()); }

  void set_background(const Color& color);
  // Loads `address`. A `warm_up` address (connection_warm_up.h) is asked for just before it, and
  // its navigation refused before it starts: the engine opens the connection to a load's origin
  // as soon as the load is asked for, long before the page process could ask for anything, so
  // the navigation to that origin that follows the first page finds its connection up. Only
  // `address` is loaded as a page.
  void load(const std::string& address, const std::string& warm_up = {});
  // Opens the system print dialog for the page (Ctrl+P).
  void print();
  // Closing runs the page's unload handlers first (PageClose); `agreed` runs once the page agreed
  // to close (or did not answer), `stayed` when its user chose to stay.
  void on_close(std::function<void()> agreed, std::function<void()> stayed);
  // The user, a key or the program asked to close the window.
  void request_close();
  // The session is ending: the window closes without asking the page.
  void end_session();

  std::optional<std::string> evaluate_script(std::string script) override;
  PhysicalPosition position() const override;
  PhysicalSize size() const override;

 private:
  static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
  static gboolean on_load_failed(WebKitWebView* view, WebKitLoadEvent event, gchar* uri,
                                 GError* error, gpointer self);
  static gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
  static GtkWidget* on_create(WebKitWebView* view, WebKitNavigationAction* action, gpointer self);
  static gboolean on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request,
                                        gpointer self);
  static gboolean on_permission_query(WebKitWebView* view, WebKitPermissionStateQuery* query,
                                      gpointer self);
  static void on_download_started(WebKitWebContext* context, WebKitDownload* download,
                                  gpointer self);
  static gboolean on_fullscreen(WebKitWebView* view, gpointer entering);
  static gboolean on_key_press(GtkWidget* widget, GdkEventKey* event, gpointer self);
  // A key the page left alone, handed back by the engine.
  static gboolean on_unclaimed_key(GtkWidget* widget, GdkEventKey* event, gpointer self);
  static gboolean on_scroll(GtkWidget* widget, GdkEventScroll* event, gpointer self);
  static gboolean on_show_notification(WebKitWebView* view, WebKitNotification* notification,
                                       gpointer self);
  // Zooms the page one step (zoom_levels.h) and keeps the level for the app's windows.
  void zoom(ViewShortcut shortcut);
  void start_at_kept_zoom();
  void give_badge_api();  // where the app has a badge (launcher_badge.h)
  static gboolean on_context_menu(WebKitWebView* view, WebKitContextMenu* menu, GdkEvent* event,
                                  WebKitHitTestResult* hit, gpointer self);
  void first_page_done();
  bool is_warm_up(const char* uri) const;  // the address of the warm-up load, still awaited
  WebkitWebview(const WebkitEnvironment& environment, const WindowDefinition& definition,
                PlatformHost& host, const std::vector<std::string>& page_scripts,
                WebKitWebView* related, const std::string& product_name);
  // The colour beneath the page: the window's early colour until the hosted app's first page.
  void show_canvas();

  GObjectRef<WebKitWebView> view_;
  WebKitWebContext* context_;
  DownloadBar downloads_;
  std::unique_ptr<FindBar> find_;
  std::unique_ptr<PageClose> close_;
  std::unique_ptr<PageDialogs> dialogs_;  // made with recovery_, gone before it
  GObjectRef<GtkBox> content_;
  PlatformHost& host_;
  PermissionPrompts& permissions_;
  SpellChecking& spell_checking_;
  std::function<void()> first_page_committed_;
  bool zoom_keys_;
  std::shared_ptr<ZoomMemory> zoom_;  // null: the level is not kept
  double wheel_travel_ = 0.0;         // Ctrl+wheel scrolling not yet a whole zoom step
  std::shared_ptr<AppBadge> badge_;   // null: the pages have no Badging API
  ZoomIndicator zoom_indicator_;
  Color background_{255, 255, 255, 255};
  std::optional<std::string> committed_;  // the address of the page committed last
  std::string warm_up_;  // the warm-up address, until the first page has committed or failed
  std::unique_ptr<WebkitRecovery> recovery_;
  std::unique_ptr<AppImageUpdates> image_updates_;  // run from an AppImage with a feed
  std::unique_ptr<RestartBar> restart_bar_;
  const WebkitEnvironment& environment_;
  const WindowDefinition& definition_;
  std::string product_name_;    // the application's name, for the web view's own bars and prompts
  WebkitWebview* root_ = this;  // the configured window's web view at the head of openers
};

}  // namespace nib::gtk
