#pragma once

#include <optional>
#include <string>

#include "nib/core/window_definition.h"

namespace nib::gtk {

// What a window definition's browser arguments and proxy mean for WebKitGTK, which takes no
// command line of its own:
//   - no additional browser arguments: the framework's defaults apply, that is media may
//     autoplay without a user gesture (WebKitWebsitePolicies "autoplay" = allow) and the
//     definition's proxyUrl, if any, becomes the proxy of the web view's network traffic
//     (WebKitNetworkProxySettings, "http://host:port" or "socks5://host:port");
//   - additional browser arguments given: they are used exactly as given and nothing is added.
//     "--autoplay-policy=no-user-gesture-required" allows autoplay, "--proxy-server=<address>"
//     sets the proxy; every other argument (WebView2 and Chromium switches such as
//     "--disable-features=...") has no counterpart in this engine and is ignored.
struct EngineOptions {
  bool autoplay_without_gesture = false;
  std::optional<std::string> proxy;  // proxy address, or nothing to connect directly
};

EngineOptions engine_options(const WindowDefinition& definition);

}  // namespace nib::gtk
