#pragma once

#include <string>
#include <string_view>

#include "nib/update/feed_check.h"

namespace nib::update {

// What to do with a redirect answered to an update request (the feed or the installer).
enum class RedirectVerdict {
  follow,       // `url` passes the same checks as an installer's address
  no_location,  // no address to go to, or one that does not read
  not_allowed,  // elsewhere than https on the feed's origin or an allowed download origin
  too_many,     // more than kMaxRedirects in a row
};

struct RedirectStep {
  RedirectVerdict verdict = RedirectVerdict::no_location;
  std::string url;  // the absolute address to read next, when followed
};

inline constexpr int kMaxRedirects = 5;

// `from` is the address that answered with a redirect to `location` (its Location header, maybe
// relative to `from`), after `followed` redirects before it.
RedirectStep next_redirect(std::string_view from, std::string_view location, int followed,
                           const UpdateIdentity& self);

// The log line's words for a verdict other than follow.
std::string_view redirect_verdict_text(RedirectVerdict verdict);

}  // namespace nib::update
