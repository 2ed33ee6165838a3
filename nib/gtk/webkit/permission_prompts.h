#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <vector>

#include "nib/browsing/permission_store.h"
#include "nib/gtk/webkit/webkit_recovery.h"

namespace nib::gtk {

// Answers the pages' permission requests (camera, microphone, location, notifications, clipboard
// reading, screen capture): from the remembered answers, or by a prompt naming the page's origin
// and what it wants, whose Allow or Deny is remembered per origin and kind in `file` (none for a
// private profile, which keeps nothing). Closing the prompt denies once without remembering.
// Pointer lock is allowed without asking; device lists follow the camera and microphone answers;
// everything else keeps the engine's refusal.
class PermissionPrompts {
 public:
  explicit PermissionPrompts(std::string file);

  // Handles a "permission-request" of `view`, whose page's prompts `page` keeps; false leaves it
  // to the engine (which denies).
  bool request(WebKitWebView* view, WebKitPermissionRequest* request, WebkitRecovery& page);

  // Answers navigator.permissions.query() from the remembered answers.
  bool query(WebKitPermissionStateQuery* query);

  // Tells the engine, once, which origins may show notifications and which may not.
  void initialize_notifications(WebKitWebContext* context) const;

  // Called with the prompt's answer; `remember` is false when it was closed unanswered.
  void answered(const std::string& origin, const std::vector<PermissionKind>& kinds,
                PermissionAnswer answer, bool remember);

 private:
  void save() const;

  std::string file_;
  PermissionStore store_;
};

}  // namespace nib::gtk
