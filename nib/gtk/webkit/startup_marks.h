#pragma once

#include <webkit2/webkit2.h>

#include "nib/core/startup_timeline.h"

namespace nib::gtk {

// The web view's start-up steps for timeline builds (see startup_timeline.h), shared with the
// bare engine program that the timeline benchmark runs beside the application.

inline void mark_load_event(WebKitWebView* view, WebKitLoadEvent event) {
  if constexpr (kStartupTimeline) {
    constexpr const char* kSteps[] = {"load-started", "load-redirected", "load-committed",
                                      "load-finished"};
    const char* uri = webkit_web_view_get_uri(view);
    startup_mark(kSteps[event], uri != nullptr ? uri : "");
  }
}

inline void mark_navigation_decision(WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type) {
  if constexpr (kStartupTimeline) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
      WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
          WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      startup_mark("navigation-policy",
                   webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
    }
  }
}

}  // namespace nib::gtk
