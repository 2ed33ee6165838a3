#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "nib/update/feed_check.h"

namespace nib::win32 {

// How long a request may wait at each step (WinHttpSetTimeouts and the wait for the response's
// headers), and how long reading the whole of it may take.
struct HttpTimeouts {
  std::chrono::milliseconds resolve{15'000};
  std::chrono::milliseconds connect{15'000};
  std::chrono::milliseconds send{30'000};
  std::chrono::milliseconds receive{30'000};  // for the headers, and for each piece of the body
  std::chrono::milliseconds whole{30 * 60'000};
};

// Why a read failed: the body passed the limit, or what else failed.
struct HttpGetFailure {
  bool over_limit = false;
  std::string text;
};

// Reads `url` (https; http too when `self` allows loopback http, for test builds) through WinHTTP
// with the system's proxy settings, handing each piece of the body to `sink`. A redirect is
// followed only where update::next_redirect allows it (the checks of an installer's address),
// never by WinHTTP itself; every step is bounded by `timeouts`, and the read stops once more
// than `limit` bytes have come. Nothing on success, else what failed.
std::optional<HttpGetFailure> winhttp_get(
    std::string_view url, const update::UpdateIdentity& self, std::uint64_t limit,
    const HttpTimeouts& timeouts, const std::function<void(std::span<const std::uint8_t>)>& sink);

}  // namespace nib::win32
