#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace nib {

// What the desktop's notification service (org.freedesktop.Notifications) is sent for a page's
// notification: it carries the product's name and installed icon and names the app's desktop
// entry, so the desktop attributes it to the app, and it has a default action (a click on it).
struct DesktopNotification {
  std::string app_name;       // the product's name
  std::string app_icon;       // the installed icon's name: the identifier
  std::string summary;        // the page's title for it
  std::string body;           // the page's text for it
  std::string desktop_entry;  // the "desktop-entry" hint: the identifier
  std::string default_action_label;
};

inline constexpr std::string_view kDefaultNotificationAction = "default";

DesktopNotification desktop_notification(std::string_view product_name, std::string_view identifier,
                                         std::string_view title, std::string_view body);

// The page notifications on show, by the service's id, each with the backend's handle for the
// page's notification (`Key`). The service's answers become what the program does: a click on
// one (its default action) raises the window that made it, with the activation token the
// service gave, and fires the page's `click`; the service closing one fires the page's `close`;
// the page closing one withdraws it from the desktop. Each is forgotten once it is closed, so a
// close reported by both sides acts once.
class ShownNotifications {
 public:
  using Key = std::uint64_t;

  struct Click {
    Key key = 0;
    std::string activation_token;  // empty: the service gave none
  };

  void shown(std::uint32_t id, Key key);
  // The service's ActivationToken signal, which comes before the action it is for.
  void activation_token(std::uint32_t id, std::string token);
  // The service's ActionInvoked: the notification to raise the window of and click, for the
  // default action of one on show; nothing otherwise.
  std::optional<Click> action_invoked(std::uint32_t id, std::string_view action);
  // The service's NotificationClosed: the page's notification to fire `close` on, if on show.
  std::optional<Key> closed_by_service(std::uint32_t id);
  // The page closed its notification (or its page went away): the service's id to withdraw.
  std::optional<std::uint32_t> closed_by_page(Key key);

 private:
  struct Shown {
    Key key = 0;
    std::string activation_token;
  };
  std::map<std::uint32_t, Shown> shown_;
};

}  // namespace nib
