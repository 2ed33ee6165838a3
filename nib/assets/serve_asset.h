#pragma once

#include <optional>
#include <string_view>

#include "nib/assets/asset_response.h"
#include "nib/assets/asset_table.h"

namespace nib {

// Answers a request of the web view from the asset table. `request_uri` is the full address
// ("nib://localhost/assets/x.js?y#z") or a bare path; `origin` is the value of the
// "Access-Control-Allow-Origin" header (the application-private origin). A pure function: the
// same table and request always give the same response.
//
// The path is cleaned (query and fragment dropped, one trailing "/" dropped, percent-decoded,
// invalid UTF-8 replaced) and turned into a key; the key itself, the key plus ".html", the key
// plus "/index.html" and "/index.html" are tried in turn. HTML is sent as repaired UTF-8 text;
// the content type comes from the bytes' signature, else from the request path's extension.
// When nothing is found the answer is 500 "asset not found: <path>".
//
// With a content-security policy, an HTML page also gets a "Content-Security-Policy" header:
// the policy with the table's policy hashes for that page added. Without one (the default) no
// such header is ever sent.
AssetResponse serve_asset(const AssetTable& table, std::string_view request_uri,
                          std::string_view origin,
                          std::optional<std::string_view> content_security_policy = std::nullopt);

}  // namespace nib
