/*
 * Puts a tray icon and its menu on the session bus as two exported objects and answers the
 * desktop's calls to them. show() exports the objects, takes a bus name and only then gives that
 * name to the watcher; an item that fails on the way is destroyed, which undoes the steps already
 * done. After that GDBus calls the static handlers with the item as user data, and they answer
 * from setup_, whose menu update_menu() replaces. A click travels from on_menu_call() through
 * chosen() to the events_ callback, as an id that is a position in the menu held at that moment.
 */
#include "nib/gtk/system/status_notifier_item.h"

#include <unistd.h>

#include <string_view>
#include <utility>

namespace nib::gtk {
namespace {

// The watcher is told only a bus name, so the item has to sit at this conventional path to be
// found.
constexpr const char* kItemPath = "/StatusNotifierItem";
// Free to choose, as the desktop learns it from the item's "Menu" property.
constexpr const char* kMenuPath = "/MenuBar";
constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* kMenuInterface = "com.canonical.dbusmenu";
constexpr const char* kWatcher = "org.kde.StatusNotifierWatcher";
// Bounds each blocking call on its own: show() makes two of them, so a silent bus can hold its
// caller for about 10 seconds, and the destructor adds up to 5 more.
constexpr int kCallTimeoutMs = 5000;

// GDBus checks incoming calls against this text and refuses unlisted methods and wrong argument
// types itself, which is why the handlers unpack parameters without testing them. Answers must
// match the "out" types here too, so a change to a signature needs the same change in its handler.
constexpr const char* kIntrospection = R"xml(<node>
 <interface name="org.kde.StatusNotifierItem">
  <property name="Category" type="s" access="read"/>
  <property name="Id" type="s" access="read"/>
  <property name="Title" type="s" access="read"/>
  <property name="Status" type="s" access="read"/>
  <property name="IconName" type="s" access="read"/>
  <property name="IconPixmap" type="a(iiay)" access="read"/>
  <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
  <property name="ItemIsMenu" type="b" access="read"/>
  <property name="Menu" type="o" access="read"/>
  <method name="Activate"><arg type="i" direction="in"/><arg type="i" direction="in"/></method>
  <method name="SecondaryActivate"><arg type="i" direction="in"/><arg type="i" direction="in"/></method>
  <method name="ContextMenu"><arg type="i" direction="in"/><arg type="i" direction="in"/></method>
  <method name="Scroll"><arg type="i" direction="in"/><arg type="s" direction="in"/></method>
  <signal name="NewTitle"/>
  <signal name="NewIcon"/>
  <signal name="NewStatus"><arg type="s"/></signal>
 </interface>
 <interface name="com.canonical.dbusmenu">
  <property name="Version" type="u" access="read"/>
  <property name="TextDirection" type="s" access="read"/>
  <property name="Status" type="s" access="read"/>
  <property name="IconThemePath" type="as" access="read"/>
  <method name="GetLayout">
   <arg type="i" direction="in"/><arg type="i" direction="in"/><arg type="as" direction="in"/>
   <arg type="u" direction="out"/><arg type="(ia{sv}av)" direction="out"/>
  </method>
  <method name="GetGroupProperties">
   <arg type="ai" direction="in"/><arg type="as" direction="in"/>
   <arg type="a(ia{sv})" direction="out"/>
  </method>
  <method name="GetProperty">
   <arg type="i" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="out"/>
  </method>
  <method name="Event">
   <arg type="i" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="in"/>
   <arg type="u" direction="in"/>
  </method>
  <method name="EventGroup">
   <arg type="a(isvu)" direction="in"/><arg type="ai" direction="out"/>
  </method>
  <method name="AboutToShow"><arg type="i" direction="in"/><arg type="b" direction="out"/></method>
  <method name="AboutToShowGroup">
   <arg type="ai" direction="in"/><arg type="ai" direction="out"/><arg type="ai" direction="out"/>
  </method>
  <signal name="LayoutUpdated"><arg type="u"/><arg type="i"/></signal>
  <signal name="ItemsPropertiesUpdated">
   <arg type="a(ia{sv})"/><arg type="a(ias)"/>
  </signal>
 </interface>
</node>)xml";

// Parsed on the first call and kept for the life of the process, so every item shares it and
// nobody frees it. A failed parse stays null, and register_objects() turns that into a failure.
GDBusNodeInfo* introspection() {
  static GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
  return info;
}

// Menu item ids: 0 is the root, item i of the menu is i + 1.
int item_id(std::size_t index) {
  // chosen() does the reverse by subtracting 1, so the two must change together: index 0 has id 1,
  // and id 1 leads back to index 0.
  return static_cast<int>(index) + 1;
}

}  // namespace

// The steps that can fail are kept out of the constructor, so a half-registered item is already
// owned by the unique_ptr and its destructor can clean up.
std::unique_ptr<StatusNotifierItem> StatusNotifierItem::show(const TraySetup& setup,
                                                             TrayEvents events) {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (bus == nullptr) {
    return nullptr;
  }
  std::unique_ptr<StatusNotifierItem> item(new StatusNotifierItem(bus, setup, std::move(events)));
  // The order matters: the watcher is given bus_name_, which register_objects() sets last.
  if (!item->register_objects() || !item->register_with_watcher()) {
    return nullptr;
  }
  return item;
}

// Takes over the caller's reference to `bus`, which the destructor drops. The registration ids
// start at 0 and the name empty, so the destructor can tell what was reached.
StatusNotifierItem::StatusNotifierItem(GDBusConnection* bus, TraySetup setup, TrayEvents events)
    : bus_(bus), setup_(std::move(setup)), events_(std::move(events)) {}

// Also runs for an item that show() gave up on, so each step is undone only if it was done.
StatusNotifierItem::~StatusNotifierItem() {
  if (item_registration_ != 0) {
    g_dbus_connection_unregister_object(bus_, item_registration_);
  }
  if (menu_registration_ != 0) {
    g_dbus_connection_unregister_object(bus_, menu_registration_);
  }
  // The session connection is shared within the process and can outlive the item, so dropping the
  // reference would not give the name back. It is released by hand, which lets a later item in
  // this process ask for the same name.
  if (!bus_name_.empty()) {
    g_autoptr(GVariant) released = g_dbus_connection_call_sync(
        bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "ReleaseName", g_variant_new("(s)", bus_name_.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE,
        kCallTimeoutMs, nullptr, nullptr);
  }
  g_object_unref(bus_);
}

bool StatusNotifierItem::register_objects() {
  // The empty third slot is the property setter: every property in the introspection text is
  // read-only.
  static const GDBusInterfaceVTable item_table{on_item_call, on_item_property, nullptr, {}};
  static const GDBusInterfaceVTable menu_table{on_menu_call, on_menu_property, nullptr, {}};
  GDBusNodeInfo* info = introspection();
  if (info == nullptr) {
    return false;
  }
  // The item's bare address is the user data, so the object must be unregistered before the item
  // goes. A second item on the same connection fails here while the first lives, as the path and
  // interface are already taken.
  item_registration_ = g_dbus_connection_register_object(
      bus_, kItemPath, g_dbus_node_info_lookup_interface(info, kItemInterface), &item_table, this,
      nullptr, nullptr);
  menu_registration_ = g_dbus_connection_register_object(
      bus_, kMenuPath, g_dbus_node_info_lookup_interface(info, kMenuInterface), &menu_table, this,
      nullptr, nullptr);
  // An id of 0 means the export failed; if only one of the two worked, the destructor withdraws
  // it.
  if (item_registration_ == 0 || menu_registration_ == 0) {
    return false;
  }
  // The name the protocol gives an item: its process and an instance number.
  const std::string name = "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-1";
  // Process 4321 asks for "org.kde.StatusNotifierItem-4321-1". With the flag the bus refuses a
  // name that is taken instead of putting the caller in a queue for it.
  g_autoptr(GVariant) owned = g_dbus_connection_call_sync(
      bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
      g_variant_new("(su)", name.c_str(), 4U /* DBUS_NAME_FLAG_DO_NOT_QUEUE */),
      G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, nullptr);
  // Stays 0 when the call itself fails, so an error and a refusal both end in the test below.
  guint32 reply = 0;
  if (owned != nullptr) {
    g_variant_get(owned, "(u)", &reply);
  }
  if (reply != 1U /* DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER */) {
    return false;
  }
  // Set only once the name is owned, because the destructor releases any name it finds here.
  bus_name_ = name;
  return true;
}

// Auto-start is off, so a desktop without a running watcher yields an error and show() returns
// null. The content of the answer is not used, only that there was one.
bool StatusNotifierItem::register_with_watcher() const {
  g_autoptr(GError) error = nullptr;
  g_autoptr(GVariant) registered = g_dbus_connection_call_sync(
      bus_, kWatcher, "/StatusNotifierWatcher", kWatcher, "RegisterStatusNotifierItem",
      g_variant_new("(s)", bus_name_.c_str()), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START,
      kCallTimeoutMs, nullptr, &error);
  return registered != nullptr;
}

// The menu and the revision change before the signal goes out, so a GetLayout call made in
// response gets the new entries with the new number. The first menu has revision 1, and the first
// update announces 2.
void StatusNotifierItem::update_menu(std::vector<TrayItem> menu) {
  setup_.menu = std::move(menu);
  ++revision_;
  // No destination means a broadcast, and the 0 names the root as the part that changed, so the
  // whole menu is to be read again.
  g_dbus_connection_emit_signal(bus_, nullptr, kMenuPath, kMenuInterface, "LayoutUpdated",
                                g_variant_new("(ui)", revision_, 0), nullptr);
}

void StatusNotifierItem::on_item_call(GDBusConnection* /*bus*/, const gchar* /*sender*/,
                                      const gchar* /*path*/, const gchar* /*interface*/,
                                      const gchar* method, GVariant* /*parameters*/,
                                      GDBusMethodInvocation* invocation, gpointer self) {
  auto* item = static_cast<StatusNotifierItem*>(self);
  // Answered before the callback runs, so the desktop does not wait for whatever the callback
  // does. The empty answer fits every method of this interface, as none has an "out" argument.
  g_dbus_method_invocation_return_value(invocation, nullptr);
  if (std::string_view(method) == "Activate" && item->events_.activated) {
    item->events_.activated();
  }
}

// Returns new floating variants, which GDBus takes over.
GVariant* StatusNotifierItem::on_item_property(GDBusConnection* /*bus*/, const gchar* /*sender*/,
                                               const gchar* /*path*/, const gchar* /*interface*/,
                                               const gchar* property, GError** /*error*/,
                                               gpointer self) {
  auto* item = static_cast<StatusNotifierItem*>(self);
  const std::string_view name(property);
  if (name == "Category") {
    return g_variant_new_string("ApplicationStatus");
  }
  // The identifier doubles as the icon's name in the icon theme; the pixmap list below is empty,
  // so the name is what the desktop has to go by.
  if (name == "Id" || name == "IconName") {
    return g_variant_new_string(item->setup_.identifier.c_str());
  }
  if (name == "Title") {
    return g_variant_new_string(item->setup_.product_name.c_str());
  }
  if (name == "Status") {
    return g_variant_new_string("Active");
  }
  if (name == "IconPixmap") {
    return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0);
  }
  if (name == "ToolTip") {
    // The fields are icon name, pixmaps, title and text; "@" inserts a variant that is already
    // built.
    return g_variant_new("(s@a(iiay)ss)", item->setup_.identifier.c_str(),
                         g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0),
                         item->setup_.product_name.c_str(), "");
  }
  if (name == "ItemIsMenu") {
    return g_variant_new_boolean(FALSE);
  }
  if (name == "Menu") {
    return g_variant_new_object_path(kMenuPath);
  }
  // Every property in the introspection text has a branch above. A new one needs its own, since
  // GDBus expects an error to be set when null is returned.
  return nullptr;
}

// `index` must be below the menu's size, as it is not checked here. The result is floating and is
// taken over by the "@a{sv}" of the callers.
GVariant* StatusNotifierItem::item_properties(std::size_t index) const {
  GVariantBuilder properties;
  g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
  const TrayItem& entry = setup_.menu[index];
  g_variant_builder_add(&properties, "{sv}", "label", g_variant_new_string(entry.label.c_str()));
  // Only check entries carry the toggle keys: a ticked one gets state 1 and an unticked one 0,
  // while a plain entry has just its label.
  if (entry.check) {
    g_variant_builder_add(&properties, "{sv}", "toggle-type", g_variant_new_string("checkmark"));
    g_variant_builder_add(&properties, "{sv}", "toggle-state",
                          g_variant_new_int32(entry.checked ? 1 : 0));
  }
  return g_variant_builder_end(&properties);
}

// Builds the whole tree anew from setup_.menu, one level deep. Two entries give root 0 with
// children 1 and 2, each with an empty child list of its own.
GVariant* StatusNotifierItem::menu_layout() const {
  GVariantBuilder children;
  g_variant_builder_init(&children, G_VARIANT_TYPE("av"));
  for (std::size_t index = 0; index < setup_.menu.size(); ++index) {
    GVariant* child = g_variant_new("(i@a{sv}@av)", item_id(index), item_properties(index),
                                    g_variant_new_array(G_VARIANT_TYPE_VARIANT, nullptr, 0));
    // Children are boxed as variants because a D-Bus signature cannot describe a type that
    // contains itself.
    g_variant_builder_add(&children, "v", child);
  }
  GVariantBuilder root;
  g_variant_builder_init(&root, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&root, "{sv}", "children-display", g_variant_new_string("submenu"));
  return g_variant_new("(u(i@a{sv}@av))", revision_, 0, g_variant_builder_end(&root),
                       g_variant_builder_end(&children));
}

void StatusNotifierItem::chosen(int id) const {
  // A menu of three entries accepts ids 1 to 3, and id 3 picks index 2. The root's id 0 has to be
  // stopped here, since 0 - 1 would wrap round to a huge index. An id past the end, such as one
  // from a longer earlier menu, is ignored.
  if (id < 1 || static_cast<std::size_t>(id) > setup_.menu.size() || !events_.chosen) {
    return;
  }
  events_.chosen(setup_.menu[static_cast<std::size_t>(id) - 1].choice);
}

// Each path answers the invocation exactly once. Queries return at once, while the two event
// methods collect clicks and go on to the loop at the end.
void StatusNotifierItem::on_menu_call(GDBusConnection* /*bus*/, const gchar* /*sender*/,
                                      const gchar* /*path*/, const gchar* /*interface*/,
                                      const gchar* method, GVariant* parameters,
                                      GDBusMethodInvocation* invocation, gpointer self) {
  auto* item = static_cast<StatusNotifierItem*>(self);
  const std::string_view name(method);
  if (name == "GetLayout") {
    g_dbus_method_invocation_return_value(invocation, item->menu_layout());
    return;
  }
  if (name == "GetGroupProperties") {
    GVariantBuilder groups;
    g_variant_builder_init(&groups, G_VARIANT_TYPE("a(ia{sv})"));
    for (std::size_t index = 0; index < item->setup_.menu.size(); ++index) {
      g_variant_builder_add(&groups, "(i@a{sv})", item_id(index), item->item_properties(index));
    }
    g_dbus_method_invocation_return_value(
        invocation, g_variant_new("(@a(ia{sv}))", g_variant_builder_end(&groups)));
    return;
  }
  if (name == "GetProperty") {
    g_dbus_method_invocation_return_error_literal(invocation, G_DBUS_ERROR,
                                                  G_DBUS_ERROR_INVALID_ARGS, "no such property");
    return;
  }
  if (name == "AboutToShow") {
    // FALSE says the menu needs no refresh before it opens, as update_menu() announces changes
    // when they happen.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", FALSE));
    return;
  }
  if (name == "AboutToShowGroup") {
    g_dbus_method_invocation_return_value(
        invocation, g_variant_new("(@ai@ai)", g_variant_new_array(G_VARIANT_TYPE_INT32, nullptr, 0),
                                  g_variant_new_array(G_VARIANT_TYPE_INT32, nullptr, 0)));
    return;
  }
  // Holds copies of the ids, because the parameters belong to the invocation and may be gone once
  // it is answered.
  std::vector<int> clicked;
  if (name == "Event") {
    gint32 id = 0;
    const gchar* event = nullptr;
    // "&s" borrows the text from the parameters, so it is compared before the answer is sent. The
    // nulls skip the event's data and timestamp.
    g_variant_get(parameters, "(i&svu)", &id, &event, nullptr, nullptr);
    if (std::string_view(event) == "clicked") {
      clicked.push_back(id);
    }
    g_dbus_method_invocation_return_value(invocation, nullptr);
  } else if (name == "EventGroup") {
    g_autoptr(GVariantIter) events = nullptr;
    g_variant_get(parameters, "(a(isvu))", &events);
    gint32 id = 0;
    const gchar* event = nullptr;
    // Clicks are kept in the order they came, and other kinds of event are passed over.
    while (g_variant_iter_loop(events, "(i&svu)", &id, &event, nullptr, nullptr)) {
      if (std::string_view(event) == "clicked") {
        clicked.push_back(id);
      }
    }
    g_dbus_method_invocation_return_value(
        invocation, g_variant_new("(@ai)", g_variant_new_array(G_VARIANT_TYPE_INT32, nullptr, 0)));
  } else {
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }
  // After the answer: a choice may end the program.
  for (int id : clicked) {
    item->chosen(id);
  }
}

// The values are fixed, so the item itself is not needed.
GVariant* StatusNotifierItem::on_menu_property(GDBusConnection* /*bus*/, const gchar* /*sender*/,
                                               const gchar* /*path*/, const gchar* /*interface*/,
                                               const gchar* property, GError** /*error*/,
                                               gpointer /*self*/) {
  const std::string_view name(property);
  if (name == "Version") {
    return g_variant_new_uint32(3);
  }
  if (name == "TextDirection") {
    return g_variant_new_string("ltr");
  }
  if (name == "Status") {
    return g_variant_new_string("normal");
  }
  if (name == "IconThemePath") {
    return g_variant_new_strv(nullptr, 0);
  }
  return nullptr;
}

}  // namespace nib::gtk
