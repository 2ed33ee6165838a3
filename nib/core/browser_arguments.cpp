#include "nib/core/browser_arguments.h"

namespace nib {

std::string additional_browser_arguments(const WindowDefinition& definition) {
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

}  // namespace nib
