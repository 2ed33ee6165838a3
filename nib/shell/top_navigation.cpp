/*
 * Sorts a top-document navigation by its scheme: document and own schemes go on to
 * top_navigation_allowed(), system ones need a user gesture, and the rest are refused.
 */
#include "nib/shell/top_navigation.h"

#include <algorithm>
#include <array>
#include <optional>

#include "nib/shell/new_window_policy.h"
#include "nib/text/url_scheme.h"

namespace nib {
namespace {

constexpr std::array<std::string_view, 5> kDocumentSchemes{"http", "https", "about", "data",
                                                           "blob"};

// lowercase_scheme() gives an optional; an own address without a scheme yields an empty one, which
// equals no string.
bool is_own_scheme(const std::string& scheme, const OwnOrigins& own) {
  return scheme == lowercase_scheme(own.private_origin) ||
         scheme == lowercase_scheme(own.channel_address);
}

}  // namespace

bool is_document_scheme(std::string_view url) {
  const std::optional<std::string> scheme = lowercase_scheme(url);
  return scheme && std::find(kDocumentSchemes.begin(), kDocumentSchemes.end(), *scheme) !=
                       kDocumentSchemes.end();
}

TopNavigation decide_top_navigation(const TopNavigationRequest& request, const OwnOrigins& own) {
  const std::optional<std::string> scheme = lowercase_scheme(request.address);
  if (!scheme) {
    return TopNavigation::refuse;
  }
  // Without the own-scheme test a start page on the private scheme would miss this branch and not
  // load. The branch always returns, so these addresses never reach the system handler.
  if (is_document_scheme(request.address) || is_own_scheme(*scheme, own)) {
    return top_navigation_allowed(request.address, request.top_address, request.programs_own, own)
               ? TopNavigation::load
               : TopNavigation::refuse;
  }
  if (hand_new_window_to_system(request.address)) {  // mailto:, tel:
    return request.user_gesture ? TopNavigation::system_handler : TopNavigation::refuse;
  }
  return TopNavigation::refuse;
}

}  // namespace nib
