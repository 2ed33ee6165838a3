/*
 * Hands a failed address back unchanged when it is http or https, in any letter case, and nothing
 * otherwise.
 */
#include "nib/browsing/load_failure.h"

#include "nib/text/ascii_case.h"

namespace nib {
namespace {

bool is_web_scheme(std::string_view address) {
  const auto colon = address.find(':');
  if (colon == std::string_view::npos) {
    return false;
  }
  const std::string scheme = ascii_lower(address.substr(0, colon));
  return (scheme == "http" || scheme == "https") && address.substr(colon).starts_with("://") &&
         address.size() > colon + 3;
}

}  // namespace

std::optional<std::string> retry_address(std::string_view failed_address) {
  if (!is_web_scheme(failed_address)) {
    return std::nullopt;
  }
  return std::string(failed_address);
}

}  // namespace nib
