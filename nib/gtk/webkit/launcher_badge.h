#pragma once

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>

#include "nib/desktop/app_badge.h"
#include "nib/gtk/system/gobject_ref.h"

namespace nib::gtk {

// The app's badge on the launcher: the Badging API for the hosted origin's top-level documents
// (AppBadge's page script, in the top frame of that origin only, posting to a page message
// handler of its own, apart from the command channel), and its count sent as the
// com.canonical.Unity.LauncherEntry Update signal on the session bus, which KDE, Ubuntu's dock
// and other docks show. One for all the web views.
class LauncherBadge {
 public:
  explicit LauncherBadge(std::string identifier);
  ~LauncherBadge();
  LauncherBadge(const LauncherBadge&) = delete;
  LauncherBadge& operator=(const LauncherBadge&) = delete;

  // Gives the pages of `view` (whose user content is `manager`) the API; `badge` is the app's.
  void attach(WebKitWebView* view, WebKitUserContentManager* manager,
              std::shared_ptr<AppBadge> badge);

 private:
  struct Attachment;
  static void on_message(WebKitUserContentManager* manager, WebKitJavascriptResult* message,
                         gpointer attachment);
  static gboolean on_due(gpointer self);
  void requested(AppBadge& badge, const std::string& top_origin, const std::string& token,
                 std::optional<double> count);
  void send(const BadgeUpdate& update);

  std::string identifier_;
  std::shared_ptr<AppBadge> badge_;
  GObjectRef<GDBusConnection> bus_;
  bool tried_bus_ = false;
  guint timer_ = 0;
};

}  // namespace nib::gtk
