#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nib::win32 {

// Why a read failed: the body passed the limit, or what else failed.
struct HttpGetFailure {
  bool over_limit = false;
  std::string text;
};

// Reads `url` (https; http too when `allow_http`, for test builds on loopback) through WinHTTP
// with the system's proxy settings, handing each piece of the body to `sink`. Follows no
// redirect (it could leave the address the checks allowed) and stops once more than `limit`
// bytes have come. Nothing on success, else what failed.
std::optional<HttpGetFailure> winhttp_get(
    std::string_view url, bool allow_http, std::uint64_t limit,
    const std::function<void(std::span<const std::uint8_t>)>& sink);

}  // namespace nib::win32
