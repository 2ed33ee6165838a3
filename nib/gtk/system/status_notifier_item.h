#pragma once

#include <gio/gio.h>

#include <memory>
#include <string>
#include <vector>

#include "nib/shell/platform.h"

namespace nib::gtk {

// The app's tray icon on a Linux desktop: an org.kde.StatusNotifierItem object with a
// com.canonical.dbusmenu menu, on the session bus through GDBus, registered with the desktop's
// org.kde.StatusNotifierWatcher (what KDE, Ubuntu, XFCE and Cinnamon show).
class StatusNotifierItem {
 public:
  // Registers the item. Null where there is no session bus or no watcher takes it.
  static std::unique_ptr<StatusNotifierItem> show(const TraySetup& setup, TrayEvents events);
  ~StatusNotifierItem();
  StatusNotifierItem(const StatusNotifierItem&) = delete;
  StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

  // Shows `menu` in place of the one shown.
  void update_menu(std::vector<TrayItem> menu);

 private:
  StatusNotifierItem(GDBusConnection* bus, TraySetup setup, TrayEvents events);
  bool register_objects();
  bool register_with_watcher() const;
  static void on_item_call(GDBusConnection* bus, const gchar* sender, const gchar* path,
                           const gchar* interface, const gchar* method, GVariant* parameters,
                           GDBusMethodInvocation* invocation, gpointer self);
  static GVariant* on_item_property(GDBusConnection* bus, const gchar* sender, const gchar* path,
                                    const gchar* interface, const gchar* property, GError** error,
                                    gpointer self);
  static void on_menu_call(GDBusConnection* bus, const gchar* sender, const gchar* path,
                           const gchar* interface, const gchar* method, GVariant* parameters,
                           GDBusMethodInvocation* invocation, gpointer self);
  static GVariant* on_menu_property(GDBusConnection* bus, const gchar* sender, const gchar* path,
                                    const gchar* interface, const gchar* property, GError** error,
                                    gpointer self);
  GVariant* menu_layout() const;
  GVariant* item_properties(std::size_t index) const;
  void chosen(int id) const;

  GDBusConnection* bus_;
  TraySetup setup_;
  TrayEvents events_;
  std::string bus_name_;
  unsigned item_registration_ = 0;
  unsigned menu_registration_ = 0;
  unsigned revision_ = 1;
};

}  // namespace nib::gtk
