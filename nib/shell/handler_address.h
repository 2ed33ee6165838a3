#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace nib {

// Addresses longer than this (in bytes, once encoded) never reach the system's handler.
inline constexpr std::size_t kMaxHandlerAddressBytes = 2048;

// The form in which an address goes to the system's default handler, on every platform: each
// byte outside the characters RFC 3986 allows in a URI (unreserved, reserved and "%") becomes
// "%XX" (upper-case hex) - quotes, spaces, "<", ">", "^", "`", "|", "\", "{", "}", controls and
// every byte of a non-ASCII character - and a "%" that begins no "%XX" becomes "%25". A handler
// whose command line is `"prog.exe" "%1"` then gets one argument, whatever the page wrote.
// Already encoded addresses come back unchanged. Nothing when the result would be empty or
// longer than kMaxHandlerAddressBytes.
std::optional<std::string> handler_address(std::string_view address);

}  // namespace nib
