/*
 * Builds the browser argument text for one window and checks that all windows get the same text.
 * The check calls the same builder, so defaults and proxies take part in the comparison.
 */
#include "nib/core/browser_arguments.h"

namespace nib {

std::string additional_browser_arguments(const WindowDefinition& definition) {
  // The definition's own text replaces everything below, its proxy_url included.
  if (definition.additional_browser_args) {
    return *definition.additional_browser_args;
  }
  std::string arguments = "--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection";
  arguments += " --autoplay-policy=no-user-gesture-required";
  if (definition.proxy_url) {
    const ProxyUrl& proxy = *definition.proxy_url;
    arguments += proxy.kind == ProxyUrl::Kind::socks5 ? " --proxy-server=socks5://"
                                                      : " --proxy-server=http://";
    arguments += proxy.host;
    arguments += ':';
    arguments += std::to_string(proxy.port);
  }
  return arguments;
}

std::optional<std::string> browser_arguments_conflict(
    const std::vector<WindowDefinition>& windows) {
  // Comparing with the first window is enough, since equal texts are equal to each other. Without
  // a second window the loop never runs, so front() is not reached on an empty list.
  for (std::size_t later = 1; later < windows.size(); ++later) {
    if (additional_browser_arguments(windows[later]) !=
        additional_browser_arguments(windows.front())) {
      return "the windows \"" + windows.front().label + "\" and \"" + windows[later].label +
             "\" ask for different browser arguments but share one data folder";
    }
  }
  return std::nullopt;
}

}  // namespace nib
