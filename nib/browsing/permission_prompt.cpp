/*
 * Words the question for a permission request and picks the route for a single kind. wish() maps a
 * kind to its catalogue key, and permission_question() joins the phrases into one text that it
 * sets into the question beside the origin.
 */
#include "nib/browsing/permission_prompt.h"

#include <algorithm>

#include "nib/text/catalogue.h"

namespace nib {
namespace {

using texts::Key;

Key wish(PermissionKind kind) {
  switch (kind) {
    case PermissionKind::camera:
      return Key::permission_camera;
    case PermissionKind::microphone:
      return Key::permission_microphone;
    case PermissionKind::location:
      return Key::permission_location;
    case PermissionKind::notifications:
      return Key::permission_notifications;
    case PermissionKind::clipboard_read:
      return Key::permission_clipboard_read;
    case PermissionKind::screen_capture:
      return Key::permission_screen_capture;
  }
  return Key::permission_other;
}

}  // namespace

std::string permission_question(std::string_view origin, std::span<const PermissionKind> kinds) {
  const std::string_view joiner = texts::word(Key::permission_and);
  std::string wishes;
  const bool camera = std::ranges::find(kinds, PermissionKind::camera) != kinds.end();
  const bool microphone = std::ranges::find(kinds, PermissionKind::microphone) != kinds.end();
  // The pair has a phrase of its own, which goes first wherever the two stand in `kinds`: for
  // location, camera, microphone the loop then adds just the joiner and location.
  if (camera && microphone) {
    wishes += texts::word(Key::permission_camera_and_microphone);
    for (PermissionKind kind : kinds) {
      if (kind != PermissionKind::camera && kind != PermissionKind::microphone) {
        wishes += joiner;
        wishes += texts::word(wish(kind));
      }
    }
  } else {
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      // The joiner goes between phrases, so a single kind gives its phrase alone.
      wishes += i == 0 ? std::string_view() : joiner;
      wishes += texts::word(wish(kinds[i]));
    }
  }
  return texts::word(Key::permission_question, {{"origin", origin}, {"wishes", wishes}});
}

PermissionRoute permission_route(PermissionKind kind, bool notifications_shown) {
  // The flag matters for notifications alone; other kinds reach the user whatever it says.
  if (kind == PermissionKind::notifications && !notifications_shown) {
    return PermissionRoute::deny;
  }
  return PermissionRoute::ask_user;
}

}  // namespace nib
