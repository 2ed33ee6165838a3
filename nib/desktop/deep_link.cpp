#include "nib/desktop/deep_link.h"

#include <algorithm>
#include <boost/url/parse.hpp>

#include "nib/text/ascii_case.h"

namespace nib {
namespace {

// Printable ASCII without the backslash: what a followed link may consist of.
bool plain_text(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte < 0x7f && c != '\\';
  });
}

// Percent-encoded bytes that would change what the hosted app's server sees as the path's
// structure, or smuggle control characters: "/", "\", "%" itself, NUL to US and DEL.
bool encodes_structure(std::string_view text) {
  for (std::size_t at = text.find('%'); at != std::string_view::npos; at = text.find('%', at + 1)) {
    if (at + 2 >= text.size()) {
      return true;
    }
    const std::string_view code = text.substr(at + 1, 2);
    const bool control = code[0] == '0' || code[0] == '1' || equals_ignoring_ascii_case(code, "7f");
    if (control || equals_ignoring_ascii_case(code, "2f") ||
        equals_ignoring_ascii_case(code, "5c") || code == "25" ||
        equals_ignoring_ascii_case(code, "2e")) {
      return true;
    }
  }
  return false;
}

bool has_dot_segment(std::string_view path) {
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view segment = path.substr(start, end - start);
    if (segment == "." || segment == "..") {
      return true;
    }
    start = end + 1;
  }
  return false;
}

// The path, query and fragment of the link as the hosted app's, or nothing when the link is
// not plainly one.
std::optional<std::string> hosted_part(std::string_view link) {
  if (link.size() > kMaxLinkLength || !plain_text(link)) {
    return std::nullopt;
  }
  const auto parsed = boost::urls::parse_uri(link);
  if (!parsed) {
    return std::nullopt;
  }
  const boost::urls::url_view& url = *parsed;
  std::string path;
  if (url.has_authority()) {
    // "scheme://invoice/42": the authority is the path's first segment; only a plain name may
    // stand there, without user info or port.
    if (url.has_userinfo() || url.has_port() || url.host_type() != boost::urls::host_type::name) {
      return std::nullopt;
    }
    const std::string_view host = url.encoded_host();
    if (host.find('%') != std::string_view::npos) {
      return std::nullopt;
    }
    path.append("/").append(host);
    path.append(url.encoded_path());
  } else {
    const std::string_view encoded = url.encoded_path();
    if (!encoded.starts_with('/')) {
      path.append("/");
    }
    path.append(encoded);
  }
  if (path.size() > 1 && path.starts_with("//")) {
    path.erase(0, 1);  // "scheme:///invoice" names "/invoice"
  }
  if (path.find("//") != std::string::npos || has_dot_segment(path.substr(1)) ||
      encodes_structure(path)) {
    return std::nullopt;
  }
  std::string part = path;
  if (url.has_query()) {
    part.append("?").append(url.encoded_query());
  }
  if (url.has_fragment()) {
    part.append("#").append(url.encoded_fragment());
  }
  if (encodes_structure(url.encoded_query()) || encodes_structure(url.encoded_fragment())) {
    return std::nullopt;
  }
  // A quote would end the script text the address is placed in.
  std::string quoted;
  for (const char c : part) {
    if (c == '\'') {
      quoted.append("%27");
    } else {
      quoted.push_back(c);
    }
  }
  return quoted;
}

}  // namespace

std::optional<std::string> link_address(std::string_view link, std::string_view scheme,
                                        std::string_view origin) {
  if (scheme.empty() || link.size() <= scheme.size() || link[scheme.size()] != ':' ||
      !equals_ignoring_ascii_case(link.substr(0, scheme.size()), scheme)) {
    return std::nullopt;
  }
  const std::string root = std::string(origin) + "/";
  const auto part = hosted_part(link);
  if (!part || *part == "/") {
    return root;
  }
  std::string address = std::string(origin) + *part;
  // The answer must still name the hosted origin, whatever the link held.
  const auto checked = boost::urls::parse_uri(address);
  const auto hosted = boost::urls::parse_uri(origin);
  if (!checked || !hosted || checked->encoded_origin() != hosted->encoded_origin()) {
    return root;
  }
  return address;
}

}  // namespace nib
