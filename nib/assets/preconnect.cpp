/*
 * Adds a preconnect link header to successful HTML responses, leaving others untouched.
 */
#include "nib/assets/preconnect.h"

#include <string>

#include "nib/assets/serving_texts.h"

namespace nib {
namespace {

bool serves_html_page(const AssetResponse& response) {
  if (response.status != 200) return false;
  for (const auto& [name, value] : response.headers) {
    // The first content type header decides. Comparing only the start also accepts a value with
    // parameters, such as "text/html; charset=utf-8".
    if (name == content_type_header) return value.starts_with("text/html");
  }
  return false;
}

}  // namespace

void add_preconnect(AssetResponse& response, std::string_view origin) {
  if (origin.empty() || !serves_html_page(response)) return;
  std::string value = "<";
  value.append(origin);
  value.append(">; rel=preconnect");
  response.headers.emplace_back(link_header, std::move(value));
}

}  // namespace nib
