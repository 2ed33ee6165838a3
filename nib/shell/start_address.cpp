/*
 * Joins an application path to the private origin, or passes a full address through.
 */
#include "nib/shell/start_address.h"

#include "nib/shell/private_origin.h"

namespace nib {

std::string start_address(const WebviewUrl& url) {
  if (const auto* external = std::get_if<ExternalUrl>(&url)) {
    return external->url;
  }
  std::string_view path = std::get<AppPath>(url).path;
  // Both "/a.html" and "a.html" end up with one slash after the origin.
  while (path.starts_with('/')) {
    path.remove_prefix(1);
  }
  std::string address(kPrivateOrigin);
  address.push_back('/');
  address.append(path);
  return address;
}

}  // namespace nib
