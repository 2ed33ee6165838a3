/*
 * Turns a page's notification into a Notify call on the session bus and the service's signals back
 * into page events. show() files an entry under a key of its own and sends the call; on_notified
 * later ties the service's id to that key in shown_. From then on on_signal goes from id to key to
 * entry, while on_page_closed goes from the page's object to key to id. An entry lives from show()
 * until either side closes the notification or the call fails. Replies and signals arrive
 * asynchronously, so a missing entry is a normal case in the handlers.
 */
#include "nib/gtk/webkit/desktop_notifier.h"

#include <utility>

#include "nib/gtk/window/present_window.h"

namespace nib::gtk {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
constexpr gint kServerDecidesTimeout = -1;

// What an answered Notify call is for; the notifier is reached only while its calls are not
// cancelled.
struct NotifyCall {
  DesktopNotifier* notifier;
  ShownNotifications::Key key;
};

// Builds the argument tuple of Notify. The actions array is flat, each identifier followed by its
// label, and the 0 is the id to replace, meaning a new notification. g_variant_new consumes both
// builders, and the floating result is taken over by the D-Bus call.
GVariant* notify_parameters(const DesktopNotification& sent) {
  GVariantBuilder actions;
  g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
  g_variant_builder_add(&actions, "s", std::string(kDefaultNotificationAction).c_str());
  g_variant_builder_add(&actions, "s", sent.default_action_label.c_str());
  GVariantBuilder hints;
  g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&hints, "{sv}", "desktop-entry",
                        g_variant_new_string(sent.desktop_entry.c_str()));
  return g_variant_new("(susssasa{sv}i)", sent.app_name.c_str(), 0U, sent.app_icon.c_str(),
                       sent.summary.c_str(), sent.body.c_str(), &actions, &hints,
                       kServerDecidesTimeout);
}

}  // namespace

DesktopNotifier::Entry::Entry(WebKitNotification* shown, WebKitWebView* from)
    : notification(GObjectRef<WebKitNotification>::retain(shown)) {
  g_weak_ref_init(&view, from);
}

DesktopNotifier::Entry::~Entry() {
  g_weak_ref_clear(&view);
}

DesktopNotifier::DesktopNotifier(std::string identifier)
    : identifier_(std::move(identifier)),
      cancellable_(GObjectRef<GCancellable>::adopt(g_cancellable_new())) {}

// Cancelled calls still reach on_notified afterwards, but with the cancelled error, on which it
// leaves the notifier alone. The notifications may outlive their entries, so their "closed"
// handlers are disconnected before `this` becomes invalid.
DesktopNotifier::~DesktopNotifier() {
  g_cancellable_cancel(cancellable_.get());
  if (bus_ && subscription_ != 0) {
    g_dbus_connection_signal_unsubscribe(bus_.get(), subscription_);
  }
  for (auto& [key, entry] : entries_) {
    g_signal_handlers_disconnect_by_data(entry->notification.get(), this);
  }
}

// Tries the bus once and remembers the outcome: after a failure each later show() returns false at
// once, without another blocking attempt.
bool DesktopNotifier::connect() {
  if (tried_bus_) {
    return static_cast<bool>(bus_);
  }
  tried_bus_ = true;
  bus_ = GObjectRef<GDBusConnection>::adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
  if (!bus_) {
    return false;
  }
  // Only the service's own signals: no other program on the bus clicks a notification.
  subscription_ =
      g_dbus_connection_signal_subscribe(bus_.get(), kService, kInterface, nullptr, kPath, nullptr,
                                         G_DBUS_SIGNAL_FLAGS_NONE, on_signal, this, nullptr);
  return true;
}

bool DesktopNotifier::show(WebKitWebView* view, WebKitNotification* notification,
                           const std::string& product_name) {
  if (!connect()) {
    return false;
  }
  const char* title = webkit_notification_get_title(notification);
  const char* body = webkit_notification_get_body(notification);
  const DesktopNotification sent = desktop_notification(
      product_name, identifier_, title != nullptr ? title : "", body != nullptr ? body : "");
  // The entry and the "closed" handler are in place before the call goes out, so a page that
  // closes the notification before the answer is noticed: its entry is gone when on_notified looks
  // for it.
  const Key key = next_key_++;
  entries_.emplace(key, std::make_unique<Entry>(notification, view));
  g_signal_connect(notification, "closed", G_CALLBACK(on_page_closed), this);
  g_dbus_connection_call(bus_.get(), kService, kPath, kInterface, "Notify", notify_parameters(sent),
                         G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, cancellable_.get(),
                         on_notified, new NotifyCall{this, key});
  // True means that the call was sent, not that the service has accepted it.
  return true;
}

void DesktopNotifier::on_notified(GObject* bus, GAsyncResult* result, gpointer call) {
  // Copied and freed first, so that each way out below, the cancelled one included, releases the
  // call's data.
  const NotifyCall answered = *static_cast<NotifyCall*>(call);
  delete static_cast<NotifyCall*>(call);
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &error);
  if (reply == nullptr) {
    const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    g_error_free(error);
    // After a cancellation the notifier may already be destroyed, so it must not be touched.
    if (!cancelled) {
      answered.notifier->forget(answered.key);  // no service: nothing is on show
    }
    return;
  }
  guint32 id = 0;
  g_variant_get(reply, "(u)", &id);
  g_variant_unref(reply);
  DesktopNotifier& self = *answered.notifier;
  if (self.entries_.count(answered.key) == 0) {
    self.withdraw(id);  // the page closed it while it was on its way
    return;
  }
  self.shown_.shown(id, answered.key);
}

// Returns 0 when no entry holds the notification; real keys start at 1, so 0 cannot be mistaken
// for one.
DesktopNotifier::Key DesktopNotifier::key_of(WebKitNotification* notification) const {
  for (const auto& [key, entry] : entries_) {
    if (entry->notification.get() == notification) {
      return key;
    }
  }
  return 0;
}

// Disconnects before erasing, because the entry's reference may be the last one. An unknown key is
// ignored, so calling it twice is harmless.
void DesktopNotifier::forget(Key key) {
  const auto found = entries_.find(key);
  if (found != entries_.end()) {
    g_signal_handlers_disconnect_by_data(found->second->notification.get(), this);
    entries_.erase(found);
  }
}

// Sent without a callback, as nothing depends on the answer, and without the cancellable, so
// destroying the notifier does not call it off.
void DesktopNotifier::withdraw(std::uint32_t id) {
  g_dbus_connection_call(bus_.get(), kService, kPath, kInterface, "CloseNotification",
                         g_variant_new("(u)", id), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                         nullptr, nullptr);
}

void DesktopNotifier::on_page_closed(WebKitNotification* notification, gpointer self) {
  auto* notifier = static_cast<DesktopNotifier*>(self);
  const Key key = notifier->key_of(notification);
  // There is no id to withdraw while Notify is unanswered; on_notified then withdraws the
  // notification once its id is known.
  if (const auto id = notifier->shown_.closed_by_page(key)) {
    notifier->withdraw(*id);
  }
  notifier->forget(key);
}

void DesktopNotifier::clicked(const ShownNotifications::Click& click) {
  const auto found = entries_.find(click.key);
  if (found == entries_.end()) {
    return;
  }
  // The window first, so that the page's click handler finds it focused.
  if (auto* view = static_cast<GtkWidget*>(g_weak_ref_get(&found->second->view))) {
    GtkWidget* toplevel = gtk_widget_get_toplevel(view);
    // A view that is in no window gets itself or its topmost container as toplevel, hence the
    // check.
    if (GTK_IS_WINDOW(toplevel)) {
      present_window(GTK_WINDOW(toplevel), click.activation_token);
    }
    g_object_unref(view);
  }
  webkit_notification_clicked(found->second->notification.get());
}

void DesktopNotifier::on_signal(GDBusConnection* /*bus*/, const gchar* /*sender*/,
                                const gchar* /*path*/, const gchar* /*interface*/,
                                const gchar* signal, GVariant* parameters, gpointer self) {
  auto* notifier = static_cast<DesktopNotifier*>(self);
  // Each branch checks the parameter types before unpacking, since g_variant_get needs a matching
  // format. Strings read with "&s" are borrowed from `parameters` and last only as long as it
  // does.
  const std::string_view name = signal;
  guint32 id = 0;
  if (name == "ActionInvoked" && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) {
    const gchar* action = nullptr;
    g_variant_get(parameters, "(u&s)", &id, &action);
    if (const auto click = notifier->shown_.action_invoked(id, action)) {
      notifier->clicked(*click);
    }
  } else if (name == "ActivationToken" &&
             g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) {
    const gchar* token = nullptr;
    g_variant_get(parameters, "(u&s)", &id, &token);
    notifier->shown_.activation_token(id, token);
  } else if (name == "NotificationClosed" &&
             g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uu)"))) {
    guint32 reason = 0;
    g_variant_get(parameters, "(uu)", &id, &reason);
    if (const auto key = notifier->shown_.closed_by_service(id)) {
      const auto found = notifier->entries_.find(*key);
      if (found != notifier->entries_.end()) {
        // forget() drops the entry's reference, so one is held here for the call after it.
        // Forgetting first also disconnects on_page_closed, which would otherwise answer this
        // close by handling the same notification again.
        auto notification =
            GObjectRef<WebKitNotification>::retain(found->second->notification.get());
        notifier->forget(*key);
        webkit_notification_close(notification.get());  // the page's `close`
      }
    }
  }
}

}  // namespace nib::gtk
