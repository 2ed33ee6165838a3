#include "nib/gtk/gtk_platform.h"

#include <gtk/gtk.h>

#include <cstdlib>
#include <system_error>
#include <utility>

#include "nib/core/startup_timeline.h"
#include "nib/gtk/system/session_end_signals.h"
#include "nib/gtk/system/user_language.h"
#include "nib/gtk/webkit/webkit_webview.h"
#include "nib/gtk/window/gtk_window.h"

namespace nib {

std::variant<std::unique_ptr<Platform>, std::string> make_platform(const IdentityConfig& identity) {
  // Before the toolkit starts, which takes the program's name then: it is every window's
  // Wayland app id and the first part of its X11 window class.
  g_set_prgname(identity.identifier.c_str());
  g_set_application_name(identity.product_name.c_str());
  gtk::show_user_language();
  if (auto error = gtk::GtkEventLoop::initialize()) {
    return *std::move(error);
  }
  // The class part too, which GTK would otherwise make from the name with a capital letter: a
  // desktop entry's StartupWMClass names one of them, and an identifier has one spelling.
  gdk_set_program_class(identity.identifier.c_str());
  startup_mark("toolkit-ready");
  return std::unique_ptr<Platform>(std::make_unique<gtk::GtkPlatform>());
}

}  // namespace nib

namespace nib::gtk {

void GtkPlatform::run_event_loop(PlatformHost& host, std::function<void()> on_ready) {
  host_ = &host;
  {
    const SessionEndSignals signals([&host] { host.session_ending(); });
    loop_.run(std::move(on_ready));
  }
  host_ = nullptr;
}

void GtkPlatform::quit_event_loop() {
  loop_.quit();
}

WindowCreation GtkPlatform::create_window(const WindowSetup& setup,
                                          std::function<void()> first_page_committed) {
  if (!environment_) {
    auto created = WebkitEnvironment::create(*setup.definition, setup.identifier, *host_);
    if (auto* error = std::get_if<std::string>(&created)) {
      return std::move(*error);
    }
    environment_ = std::move(std::get<std::unique_ptr<WebkitEnvironment>>(created));
    startup_mark("engine-context-made");
  }
  std::unique_ptr<WebkitWebview> webview;
  if (setup.related) {
    // Every window here is this backend's, around a web view of its own.
    auto& opener = static_cast<WebkitWebview&>(setup.related->opener->webview());
    webview = std::make_unique<WebkitWebview>(opener, *setup.definition);
  } else {
    webview = std::make_unique<WebkitWebview>(*environment_, setup, *host_,
                                              std::move(first_page_committed));
  }
  return std::unique_ptr<PlatformWindow>(
      std::make_unique<GtkPlatformWindow>(setup, std::move(webview), *host_));
}

void GtkPlatform::run_after(std::chrono::milliseconds delay, std::function<void()> then) {
  // GLib's C callbacks carry one raw pointer, so the function lives on the heap; the destroy
  // notify passed last deletes it once the source is gone, whether or not it fired.
  auto* callback = new std::function<void()>(std::move(then));
  g_timeout_add_full(
      G_PRIORITY_DEFAULT, static_cast<guint>(delay.count()),
      +[](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        // Makes the timeout fire once; otherwise it would repeat at the same interval.
        return G_SOURCE_REMOVE;
      },
      callback, +[](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

std::optional<std::filesystem::path> GtkPlatform::data_folder(std::string_view identifier) const {
  return std::filesystem::path(g_get_user_data_dir()) / std::string(identifier);
}

bool GtkPlatform::show_tray(const TraySetup& setup, const TrayEvents& events) {
  tray_ = StatusNotifierItem::show(setup, events);
  return tray_ != nullptr;
}

void GtkPlatform::update_tray_menu(const std::vector<TrayItem>& menu) {
  if (tray_) {
    tray_->update_menu(menu);
  }
}

std::optional<std::filesystem::path> GtkPlatform::autostart_entry(
    std::string_view identifier) const {
  return autostart_entry_path(g_get_user_config_dir(), identifier);
}

std::optional<std::filesystem::path> GtkPlatform::program_path() const {
  // A program run from an AppImage is started at login through the image, not its mount.
  if (const char* image = std::getenv("APPIMAGE");
      image != nullptr && *image != '\0') {  // NOLINT(concurrency-mt-unsafe)
    return std::filesystem::path(image);
  }
  std::error_code error;
  auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    return std::nullopt;
  }
  return program;
}

}  // namespace nib::gtk
