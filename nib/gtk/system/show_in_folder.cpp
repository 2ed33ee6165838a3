#include "nib/gtk/system/show_in_folder.h"

#include <gio/gio.h>

namespace nib::gtk {
namespace {

// The folder, as a file address, carried to the reply handler.
void open_folder(const gchar* folder_uri) {
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(folder_uri, nullptr, &error)) {
    g_clear_error(&error);  // nothing is left to try
  }
}

void on_reply(GObject* bus, GAsyncResult* result, gpointer folder_uri) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &error);
  if (reply != nullptr) {
    g_variant_unref(reply);
  } else {
    g_clear_error(&error);
    open_folder(static_cast<const gchar*>(folder_uri));
  }
  g_free(folder_uri);
}

}  // namespace

void show_in_folder(const std::filesystem::path& item) {
  gchar* item_uri = g_filename_to_uri(item.c_str(), nullptr, nullptr);
  gchar* folder_uri = g_filename_to_uri(item.parent_path().c_str(), nullptr, nullptr);
  if (item_uri == nullptr || folder_uri == nullptr) {
    g_free(item_uri);
    g_free(folder_uri);
    return;
  }
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (bus == nullptr) {
    g_clear_error(&error);
    open_folder(folder_uri);
    g_free(folder_uri);
    g_free(item_uri);
    return;
  }
  const gchar* uris[] = {item_uri, nullptr};
  // A desktop without the service answers at once with an error; the folder opens then.
  g_dbus_connection_call(bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                         "org.freedesktop.FileManager1", "ShowItems",
                         g_variant_new("(^ass)", uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
                         nullptr, on_reply, folder_uri);
  g_object_unref(bus);
  g_free(item_uri);
}

}  // namespace nib::gtk
