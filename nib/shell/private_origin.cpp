/*
 * Recognises addresses of the program's own hosts and decides from that what frames and top
 * documents may load. Both sides are parsed and compared by scheme and host, so other spellings of
 * an own host still count as its own. The load tests build on that owner, and where they need the
 * exact private origin they also require the plain form.
 */
#include "nib/shell/private_origin.h"

#include <boost/url/parse.hpp>
#include <string>

#include "nib/text/ascii_case.h"

namespace nib {
namespace {

// The scheme and host of an origin or address as the owner test compares them.
struct SchemeHost {
  std::string scheme;
  std::string host;
};

SchemeHost scheme_host(std::string_view address) {
  auto parsed = boost::urls::parse_uri(address);
  if (!parsed) {
    // The empty scheme makes same() answer false, so an own origin that does not parse matches no
    // address.
    return {};
  }
  return {ascii_lower(parsed->scheme()), ascii_lower(parsed->host())};
}

// An own host served over http is its own host over https too: the engine sends that form to
// the network unless the program answers it.
bool same(const SchemeHost& own, const std::string& scheme, const std::string& host) {
  const bool same_scheme = own.scheme == scheme || (own.scheme == "http" && scheme == "https");
  return !own.scheme.empty() && same_scheme && own.host == host;
}

}  // namespace

AddressOwner address_owner(std::string_view address, const OwnOrigins& own) {
  auto parsed = boost::urls::parse_uri(address);
  if (!parsed || !parsed->has_authority()) {
    return {};
  }
  const std::string scheme = ascii_lower(parsed->scheme());
  std::string host = ascii_lower(parsed->host());  // percent-decoded
  // The dot is removed so that the host still matches, but remembered because it makes the address
  // not plain.
  const bool trailing_dot = host.ends_with('.');
  if (trailing_dot) {
    host.pop_back();
  }
  AddressOwner owner;
  if (same(scheme_host(own.private_origin), scheme, host)) {
    owner.host = OwnHost::private_origin;
  } else if (same(scheme_host(own.channel_address), scheme, host)) {
    owner.host = OwnHost::channel;
  } else {
    return {};
  }
  owner.plain = !parsed->has_userinfo() && !parsed->has_port() && !trailing_dot &&
                scheme == scheme_host(owner.host == OwnHost::channel ? own.channel_address
                                                                     : own.private_origin)
                              .scheme;
  return owner;
}

bool on_private_origin(std::string_view address, const OwnOrigins& own) {
  return address_owner(address, own) == AddressOwner{OwnHost::private_origin, true};
}

bool frame_may_load(std::string_view address, std::string_view top_address, const OwnOrigins& own) {
  // Addresses of other hosts load in any frame; an own host's load only beneath a top document on
  // the private origin.
  return address_owner(address, own).host == OwnHost::none || on_private_origin(top_address, own);
}

bool top_navigation_allowed(std::string_view address, std::string_view top_address,
                            bool programs_own, const OwnOrigins& own) {
  const AddressOwner owner = address_owner(address, own);
  switch (owner.host) {
    case OwnHost::none:
      return true;
    case OwnHost::channel:
      return false;
    case OwnHost::private_origin:
      // A page elsewhere cannot take the top document here unless `programs_own` is set, and even
      // then the address must be plain.
      return owner.plain && (programs_own || on_private_origin(top_address, own));
  }
  return false;
}

}  // namespace nib
