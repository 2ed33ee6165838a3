/*
 * Turns each request into a GLib or D-Bus call. The launch methods return nothing on success and
 * the error's text on failure. Revealing an item has no result, so a path or bus failure just ends
 * it.
 */
#include "nib/gtk/system/gtk_system_launcher.h"

#include <string>

namespace nib {

SystemLauncher& platform_system_launcher() {
  static gtk::GtkSystemLauncher launcher;
  return launcher;
}

}  // namespace nib

namespace nib::gtk {
namespace {

// Takes ownership of the error, so the caller's pointer must not be used afterwards.
std::string take_message(GError* error) {
  std::string message = error != nullptr ? error->message : "unknown error";
  g_clear_error(&error);
  return message;
}

}  // namespace

std::optional<std::string> GtkSystemLauncher::launch_default_handler(std::string_view url) {
  const std::string address(url);
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(address.c_str(), nullptr, &error)) {
    return take_message(error);
  }
  return std::nullopt;
}

std::optional<std::string> GtkSystemLauncher::open_with_program(std::string_view program,
                                                                std::string_view url) {
  std::string program_text(program);
  std::string address(url);
  // argv needs writable, null-terminated strings, which a string_view does not promise, hence the
  // local copies.
  gchar* argv[] = {program_text.data(), address.data(), nullptr};
  GError* error = nullptr;
  // Without G_SPAWN_DO_NOT_REAP_CHILD GLib reaps the program itself; nothing waits for it.
  if (!g_spawn_async(nullptr, argv, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr,
                     &error)) {
    return take_message(error);
  }
  return std::nullopt;
}

void GtkSystemLauncher::reveal_in_file_manager(const std::filesystem::path& item) {
  GError* error = nullptr;
  // Fails for a relative path, as a file URI needs an absolute one.
  gchar* uri = g_filename_to_uri(item.c_str(), nullptr, &error);
  if (uri == nullptr) {
    g_clear_error(&error);
    return;
  }
  // A failed connection leaves this null, so the next reveal tries again.
  if (session_bus_ == nullptr) {
    session_bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (session_bus_ == nullptr) {
      g_clear_error(&error);
      g_free(uri);
      return;
    }
  }
  const gchar* uris[] = {uri, nullptr};
  // Without a callback the message goes out with "no reply expected"; nothing waits for it.
  g_dbus_connection_call(session_bus_, "org.freedesktop.FileManager1",
                         "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
                         "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
                         G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
  // The variant copied the strings, so the URI can go before the message is sent.
  g_free(uri);
}

}  // namespace nib::gtk
