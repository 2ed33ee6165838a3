/*
 * Judges one redirect at a time and remembers none, so the caller must keep the count it passes as
 * `followed`.
 */
#include "nib/update/update_redirect.h"

#include <boost/url/parse.hpp>
#include <boost/url/url.hpp>

namespace nib::update {

RedirectStep next_redirect(std::string_view from, std::string_view location, int followed,
                           const UpdateIdentity& self) {
  // With a limit of 5, `followed` 4 may still pass and 5 is refused.
  if (followed >= kMaxRedirects) {
    return {RedirectVerdict::too_many, {}};
  }
  const auto base = boost::urls::parse_absolute_uri(from);
  const auto reference = boost::urls::parse_uri_reference(location);
  // An empty reference parses, and would resolve to `from` itself, so it is tested apart.
  if (location.empty() || !base || !reference) {
    return {RedirectVerdict::no_location, {}};
  }
  boost::urls::url target;
  if (!boost::urls::resolve(*base, *reference, target)) {
    return {RedirectVerdict::no_location, {}};
  }
  target.remove_fragment();  // never sent to a server
  std::string url(target.buffer());
  // Tested after resolving, so a location such as "//host/path" is judged by the origin it really
  // leads to.
  if (!download_address_allowed(url, self)) {
    return {RedirectVerdict::not_allowed, {}};
  }
  return {RedirectVerdict::follow, std::move(url)};
}

std::string_view redirect_verdict_text(RedirectVerdict verdict) {
  switch (verdict) {
    case RedirectVerdict::follow:
      return "followed";
    case RedirectVerdict::no_location:
      return "redirected without an address";
    case RedirectVerdict::not_allowed:
      return "redirected elsewhere than https on the feed's or an allowed origin";
    case RedirectVerdict::too_many:
      return "redirected too many times";
  }
  return "redirected";
}

}  // namespace nib::update
