/*
 * Derives the engine's autoplay and proxy options from a window definition. Explicit browser
 * arguments replace the defaults entirely, including the definition's own proxy.
 */
#include "nib/gtk/webkit/browser_arguments.h"

#include <sstream>
#include <string_view>

namespace nib::gtk {
namespace {

constexpr std::string_view kAutoplayArgument = "--autoplay-policy=no-user-gesture-required";
constexpr std::string_view kProxyArgument = "--proxy-server=";

std::string proxy_address(const ProxyUrl& proxy) {
  // Any kind other than socks5 gets the http scheme.
  std::string address = proxy.kind == ProxyUrl::Kind::socks5 ? "socks5://" : "http://";
  address.append(proxy.host).push_back(':');
  address.append(std::to_string(proxy.port));
  return address;
}

}  // namespace

EngineOptions engine_options(const WindowDefinition& definition) {
  EngineOptions options;
  // An argument string that is present but empty still counts, and then autoplay is not switched
  // on here.
  if (!definition.additional_browser_args) {
    options.autoplay_without_gesture = true;
    if (definition.proxy_url) {
      options.proxy = proxy_address(*definition.proxy_url);
    }
    return options;
  }
  std::istringstream arguments(*definition.additional_browser_args);
  std::string argument;
  // Splits on whitespace without regard to quotes; unknown arguments are skipped, and the last
  // non-empty proxy wins.
  while (arguments >> argument) {
    if (argument == kAutoplayArgument) {
      options.autoplay_without_gesture = true;
    } else if (argument.starts_with(kProxyArgument) && argument.size() > kProxyArgument.size()) {
      options.proxy = argument.substr(kProxyArgument.size());
    }
  }
  return options;
}

}  // namespace nib::gtk
