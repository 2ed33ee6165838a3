// The application running in the background: its tray icon, a main window hidden on close and
// shown from the icon, quitting from its menu, and its start at login.
#include <cstdio>

#include "nib/shell/application.h"

namespace nib {

void Application::show_tray() {
  if (!desktop_.run_in_background) {
    return;
  }
  const IdentityConfig& identity = context_.config.identity;
  tray_shown_ =
      platform_->show_tray({.identifier = identity.identifier,
                            .product_name = identity.product_name,
                            .menu = tray_menu(identity.product_name, starts_at_login())},
                           {.activated = [this] { show_main_window(); },
                            .chosen = [this](TrayChoice choice) { tray_chosen(choice); }});
  if (!tray_shown_) {
    // Never an invisible process nobody can reach: the window closes as without the tray.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(kNoTrayMessage.size()), kNoTrayMessage.data());
    return;
  }
  // Reached only with the tray icon shown, as the icon is the way to bring a hidden window up. The
  // test for an empty list guards front().
  if (desktop_.start_hidden && !context_.config.app.windows.empty()) {
    context_.config.app.windows.front().visible = false;  // until the icon's "Show"
  }
}

// An app window and an unknown label both count as not configured. Quitting is judged for this
// label alone, by whether the current close round includes it.
bool Application::hides_on_close(std::string_view label) const {
  return close_choice(
             {.run_in_background = desktop_.run_in_background,
              .tray_shown = tray_shown_,
              .configured_window = windows_.contains(label) && !windows_.is_app_window(label),
              .quitting = close_round_.includes(label),
              .session_ending = session_ended_}) == CloseChoice::hide;
}

// Presents the first configured window in the registry, and does nothing when none is left.
void Application::show_main_window() {
  const auto labels = windows_.configured_labels();
  if (labels.empty()) {
    return;
  }
  if (PlatformWindow* window = windows_.find_window(labels.front())) {
    window->present("");
  }
}

// Where the platform names an autostart file, its existence is the setting. Otherwise the platform
// is asked directly, and no answer counts as off. The error_code overload makes a failed file
// check report false instead of throwing.
bool Application::starts_at_login() const {
  const std::string& identifier = context_.config.identity.identifier;
  const auto entry = platform_->autostart_entry(identifier);
  if (!entry) {
    return platform_->login_start_set(identifier).value_or(false);
  }
  std::error_code error;
  return std::filesystem::exists(*entry, error);
}

void Application::tray_chosen(TrayChoice choice) {
  const IdentityConfig& identity = context_.config.identity;
  switch (choice) {
    case TrayChoice::show:
      show_main_window();
      return;
    case TrayChoice::start_at_login: {
      const auto entry = platform_->autostart_entry(identity.identifier);
      const auto program = platform_->program_path();
      // The choice is a toggle based on the current setting: if the entry exists now, `on` is
      // false.
      const bool on = !starts_at_login();
      // Without a program path neither branch runs, and the setting stays as it was. The second
      // condition tests whether login_start_set has an answer, not what it is: an answer of false
      // still enters the branch.
      if (entry && program) {
        set_start_at_login(
            *entry, on, autostart_entry_text(identity.product_name, identity.identifier, *program));
      } else if (program && platform_->login_start_set(identity.identifier)) {
        // Holds the bytes that the string_view below points to, so it must live until the command
        // has been built.
        const std::u8string text = program->u8string();
        platform_->set_login_start(identity.identifier, on,
                                   run_key_command(std::string_view(
                                       reinterpret_cast<const char*>(text.data()), text.size())));
      }
      // Reads the setting again instead of using `on`, so that the menu shows the real state even
      // when the change failed.
      platform_->update_tray_menu(tray_menu(identity.product_name, starts_at_login()));
      return;
    }
    case TrayChoice::quit:
      // The pages' leave-page prompts need their windows on screen.
      show_main_window();
      quit_requested();
      return;
  }
}

}  // namespace nib
