#pragma once

#include <string>
#include <string_view>

namespace nib {

// The path part of a request address as the web view hands it over ("nib://localhost/a?b#c",
// "nib://localhost", or a bare "/a"): scheme and authority removed, and everything from the
// first "?" or "#" dropped.
std::string_view request_address_path(std::string_view request_uri);

// The request path p of an address path: one trailing "/" dropped, percent-decoded, read as
// UTF-8 with invalid sequences replaced, then "index.html" when empty, else without one leading
// "/".
std::string request_path(std::string_view address_path);

// The asset key of a path: split at "/" and "\", empty and "." segments dropped, ".." kept as
// an ordinary segment, joined with "/" behind one leading "/".
std::string asset_key_of(std::string_view path);

}  // namespace nib
