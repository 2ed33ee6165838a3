/*
 * Sorts a page's request for a new window into one action and opens nothing itself, so the caller
 * has to act on the answer. The decision runs in two stages: gesture, trigger, address and origins
 * pick an action, then the window count and nesting depth may turn an app window into nothing.
 * Origins are compared as the normalised text from web_origin, so letter case and a default port
 * make no difference.
 */
#include "nib/shell/new_window_policy.h"

#include <algorithm>
#include <boost/url/parse.hpp>

#include "nib/shell/web_constants.h"
#include "nib/text/ascii_case.h"
#include "nib/text/url_scheme.h"

namespace nib {
namespace {

constexpr std::string_view kBlank = "about:blank";

// The framework's own addresses, in whatever form, which only the framework itself opens.
bool is_framework_address(std::string_view url, const OwnOrigins& own) {
  return address_owner(url, own).host != OwnHost::none;
}

bool is_web_address(std::string_view url) {
  const auto scheme = lowercase_scheme(url);
  return scheme && (*scheme == "http" || *scheme == "https");
}

bool is_blank(std::string_view url) {
  return url.empty() || ascii_lower(url) == kBlank;
}

NewWindowAction within_limits(NewWindowAction action, const NewWindowRequest& request,
                              std::size_t app_windows_open) {
  const bool app = action == NewWindowAction::app_popup || action == NewWindowAction::app_window;
  // The new window lies one deeper than its opener: an opener at depth 2 gives 3, which is still
  // allowed, while one at depth 3 gives 4 and is refused.
  if (app &&
      (app_windows_open >= kMaxAppWindows || request.opener_depth + 1 > kMaxAppWindowDepth)) {
    return NewWindowAction::nothing;
  }
  return action;
}

// A trigger the engine did not tell, by the browser's pop-up rule.
bool decided_as_script(const NewWindowRequest& request) {
  switch (request.trigger) {
    case NewWindowTrigger::script:
      return true;
    case NewWindowTrigger::link:
      return false;
    case NewWindowTrigger::unknown:
      return request.features_given || is_blank(request.url);
  }
  return false;
}

NewWindowAction decide_unlimited(const NewWindowRequest& request, std::string_view app_origin,
                                 const OwnOrigins& own) {
  if (!request.user_gesture) {
    return NewWindowAction::nothing;
  }
  const bool script = decided_as_script(request);
  // Empty when the application has no web origin. The `app &&` tests below matter because two
  // empty optionals compare equal, which would make a non-web address count as same-origin.
  const auto app = web_origin(app_origin);
  // A page in an app window counts as the application's whatever its own address, so a pop-up
  // showing another origin can still open pop-ups.
  const bool from_app = app && (request.opener_depth > 0 || web_origin(request.opener_url) == app);
  // Has to come before the scheme test, which would refuse about:blank and an empty address.
  if (is_blank(request.url)) {
    return script && from_app ? NewWindowAction::app_popup : NewWindowAction::nothing;
  }
  if (!hand_new_window_to_system(request.url) || is_framework_address(request.url, own)) {
    return NewWindowAction::nothing;
  }
  if (!is_web_address(request.url)) {
    return NewWindowAction::system_handler;  // mailto:, tel:
  }
  const bool same_origin = app && web_origin(request.url) == app;
  // A script's no-opener request for another origin falls through to the system's handler. For the
  // application's own origin it gets app_window, since app_popup would keep the opener.
  if (script && from_app && !(request.no_opener && !same_origin)) {
    return same_origin && request.no_opener ? NewWindowAction::app_window
                                            : NewWindowAction::app_popup;
  }
  return same_origin ? NewWindowAction::app_window : NewWindowAction::system_handler;
}

}  // namespace

bool hand_new_window_to_system(std::string_view url) {
  const auto scheme = lowercase_scheme(url);
  return scheme && std::find(web::kSystemSchemes.begin(), web::kSystemSchemes.end(), *scheme) !=
                       web::kSystemSchemes.end();
}

NewWindowAction decide_new_window(const NewWindowRequest& request, std::string_view app_origin,
                                  std::size_t app_windows_open, const OwnOrigins& own) {
  return within_limits(decide_unlimited(request, app_origin, own), request, app_windows_open);
}

std::optional<std::string> web_origin(std::string_view url) {
  if (!is_web_address(url)) {
    return std::nullopt;
  }
  const auto parsed = boost::urls::parse_uri(url);
  if (!parsed || !parsed->has_authority() || parsed->encoded_host().empty()) {
    return std::nullopt;
  }
  const std::string scheme = ascii_lower(parsed->scheme());
  std::string origin = scheme + "://" + ascii_lower(parsed->encoded_host());
  const std::string_view port = parsed->port();
  const std::string_view usual = scheme == "https" ? "443" : "80";
  if (parsed->has_port() && !port.empty() && port != usual) {
    origin.append(":").append(port);
  }
  return origin;
}

}  // namespace nib
