/*
 * Builds the sentence a permission prompt shows by joining the origin, " wants to " and one phrase
 * per requested kind with " and ". Camera and microphone asked for together share one phrase, so
 * the pair is looked for before the kinds are walked. Otherwise the caller's order and any
 * duplicates carry over into the text.
 */
#include "nib/browsing/permission_prompt.h"

#include <algorithm>

namespace nib {
namespace {

std::string_view wish(PermissionKind kind) {
  switch (kind) {
    case PermissionKind::camera:
      return "use your camera";
    case PermissionKind::microphone:
      return "use your microphone";
    case PermissionKind::location:
      return "know your location";
    case PermissionKind::notifications:
      return "show notifications";
    case PermissionKind::clipboard_read:
      return "read your clipboard";
    case PermissionKind::screen_capture:
      return "share your screen";
  }
  // Only a value outside the cases above gets here, and the sentence still reads whole.
  return "use a feature of this computer";
}

}  // namespace

std::string permission_question(std::string_view origin, std::span<const PermissionKind> kinds) {
  std::string question(origin);
  question += " wants to ";
  const bool camera = std::ranges::find(kinds, PermissionKind::camera) != kinds.end();
  const bool microphone = std::ranges::find(kinds, PermissionKind::microphone) != kinds.end();
  // The pair comes first wherever it stood: location, microphone, camera gives "use your camera
  // and microphone and know your location".
  if (camera && microphone) {
    question += "use your camera and microphone";
    for (PermissionKind kind : kinds) {
      if (kind != PermissionKind::camera && kind != PermissionKind::microphone) {
        question += " and ";
        question += wish(kind);
      }
    }
  } else {
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      question += i == 0 ? "" : " and ";
      question += wish(kinds[i]);
    }
  }
  question += '.';
  return question;
}

}  // namespace nib
