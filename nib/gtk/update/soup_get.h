#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "nib/update/feed_check.h"

namespace nib::gtk {

struct SoupFailure {
  std::string text;         // what failed, for the update log
  bool over_limit = false;  // the answer passed `limit` bytes
};

// Reads `url` through libsoup on the calling thread (a session of its own, the system's proxy
// settings, 30 s for each step: connecting, sending, each answer), handing the body to `sink` as it
// comes (which answers false to stop). Redirects are followed by hand, at most
// update::kMaxRedirects and only to addresses that pass the installer's own checks
// (update::next_redirect). Stops once the body passes `limit` bytes.
std::optional<SoupFailure> soup_get(const std::string& url, const update::UpdateIdentity& self,
                                    std::uint64_t limit,
                                    const std::function<bool(std::span<const std::uint8_t>)>& sink);

}  // namespace nib::gtk
