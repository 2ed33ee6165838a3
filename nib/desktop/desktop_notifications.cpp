/*
 * Maps a page's notification to the fields the desktop gets, and tracks the ones on show by the
 * service's id. An entry starts in `shown`, may receive a token, survives clicks, and is erased by
 * whichever side closes it first; the other side's later report then finds nothing.
 */
#include "nib/desktop/desktop_notifications.h"

#include <utility>

namespace nib {
namespace {

constexpr std::string_view kOpenLabel = "Open";

}  // namespace

DesktopNotification desktop_notification(std::string_view product_name, std::string_view identifier,
                                         std::string_view title, std::string_view body) {
  return {
      .app_name = std::string(product_name),
      .app_icon = std::string(identifier),
      .summary = std::string(title),
      .body = std::string(body),
      .desktop_entry = std::string(identifier),
      .default_action_label = std::string(kOpenLabel),
  };
}

void ShownNotifications::shown(std::uint32_t id, Key key) {
  // Assignment also replaces an entry under a reused id, dropping its old token.
  shown_[id] = Shown{key, {}};
}

void ShownNotifications::activation_token(std::uint32_t id, std::string token) {
  // Looked up with find, since operator[] would create an entry with key 0 for an unknown id.
  if (auto found = shown_.find(id); found != shown_.end()) {
    found->second.activation_token = std::move(token);
  }
}

std::optional<ShownNotifications::Click> ShownNotifications::action_invoked(
    std::uint32_t id, std::string_view action) {
  const auto found = shown_.find(id);
  if (found == shown_.end() || action != kDefaultNotificationAction) {
    return std::nullopt;
  }
  // The token is copied and the entry stays, so a later close still finds the key.
  return Click{found->second.key, found->second.activation_token};
}

std::optional<ShownNotifications::Key> ShownNotifications::closed_by_service(std::uint32_t id) {
  const auto found = shown_.find(id);
  if (found == shown_.end()) {
    return std::nullopt;
  }
  // Copied first, because erasing invalidates `found`.
  const Key key = found->second.key;
  shown_.erase(found);
  return key;
}

// The map is ordered by id, so finding a key takes a linear search.
std::optional<std::uint32_t> ShownNotifications::closed_by_page(Key key) {
  for (auto it = shown_.begin(); it != shown_.end(); ++it) {
    if (it->second.key == key) {
      const std::uint32_t id = it->first;
      shown_.erase(it);
      return id;
    }
  }
  return std::nullopt;
}

}  // namespace nib
