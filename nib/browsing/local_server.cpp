/*
 * Judges an address by its parsed host alone, with no name lookup: numeric hosts by their bytes,
 * names by their ending.
 */
#include "nib/browsing/local_server.h"

#include <algorithm>
#include <boost/url/parse.hpp>
#include <string>

#include "nib/text/ascii_case.h"

namespace nib {
namespace {

bool local_ipv4(unsigned first, unsigned second) {
  // The mask keeps the high four bits of the second byte: 172.31 gives 16 and matches, 172.32
  // gives 32 and does not.
  return first == 127 || first == 10 || (first == 172 && (second & 0xF0) == 16) ||
         (first == 192 && second == 168) || (first == 169 && second == 254);
}

bool local_ipv6(const boost::urls::ipv6_address& address) {
  const auto bytes = address.to_bytes();
  if (address.is_loopback()) {
    return true;
  }
  if (address.is_v4_mapped()) {
    return local_ipv4(bytes[12], bytes[13]);  // ::ffff:a.b.c.d
  }
  return (bytes[0] & 0xFE) == 0xFC || (bytes[0] == 0xFE && (bytes[1] & 0xC0) == 0x80);
}

// `label` begins with its dot, so "localhost" and "app.localhost" match but "mylocalhost" does
// not.
bool ends_with_label(const std::string& host, std::string_view label) {
  return host == label.substr(1) || (host.size() > label.size() && host.ends_with(label));
}

}  // namespace

bool on_local_server(std::string_view address) {
  const auto parsed = boost::urls::parse_uri(address);
  if (!parsed) {
    return false;
  }
  switch (parsed->host_type()) {
    case boost::urls::host_type::ipv4: {
      const auto bytes = parsed->host_ipv4_address().to_bytes();
      return local_ipv4(bytes[0], bytes[1]);
    }
    case boost::urls::host_type::ipv6:
      return local_ipv6(parsed->host_ipv6_address());
    case boost::urls::host_type::name: {
      std::string host = ascii_lower(parsed->host());
      // A fully qualified name may end in a dot, as "localhost." does, and would miss both endings
      // below.
      if (host.ends_with('.')) {
        host.pop_back();
      }
      return ends_with_label(host, ".localhost") || host.ends_with(".local");
    }
    default:
      return false;
  }
}

}  // namespace nib
