#pragma once

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include <map>
#include <memory>
#include <string>

#include "nib/desktop/desktop_notifications.h"
#include "nib/gtk/system/gobject_ref.h"

namespace nib::gtk {

// Shows the pages' notifications itself, through the desktop's notification service on the
// session bus (org.freedesktop.Notifications), so that each carries the product's name and icon
// and the app's desktop entry (desktop_notifications.h decides what is sent and what the
// service's answers do). A click on one brings the window of the web view that made it forward
// and fires the page's `click`; the service closing one fires `close`; the page's `close()`
// withdraws it. One for all the web views.
class DesktopNotifier {
 public:
  explicit DesktopNotifier(std::string identifier);
  ~DesktopNotifier();
  DesktopNotifier(const DesktopNotifier&) = delete;
  DesktopNotifier& operator=(const DesktopNotifier&) = delete;

  // The web view's show-notification: false where there is no session bus (the engine then
  // shows it as it would).
  bool show(WebKitWebView* view, WebKitNotification* notification, const std::string& product_name);

 private:
  using Key = ShownNotifications::Key;
  // Held by pointer: the weak reference must stay where it was made.
  struct Entry {
    Entry(WebKitNotification* shown, WebKitWebView* from);
    ~Entry();
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    GObjectRef<WebKitNotification> notification;
    GWeakRef view;  // the web view that made it, while it lives
  };

  bool connect();
  void forget(Key key);
  Key key_of(WebKitNotification* notification) const;
  void clicked(const ShownNotifications::Click& click);
  void withdraw(std::uint32_t id);
  static void on_notified(GObject* bus, GAsyncResult* result, gpointer call);
  static void on_page_closed(WebKitNotification* notification, gpointer self);
  static void on_signal(GDBusConnection* bus, const gchar* sender, const gchar* path,
                        const gchar* interface, const gchar* signal, GVariant* parameters,
                        gpointer self);

  std::string identifier_;
  GObjectRef<GDBusConnection> bus_;
  GObjectRef<GCancellable> cancellable_;
  guint subscription_ = 0;
  bool tried_bus_ = false;
  ShownNotifications shown_;
  std::map<Key, std::unique_ptr<Entry>> entries_;
  Key next_key_ = 1;
};

}  // namespace nib::gtk
