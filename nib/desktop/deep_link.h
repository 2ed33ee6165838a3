#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace nib {

// The longest link the program follows; anything longer opens the hosted app's root.
inline constexpr std::size_t kMaxLinkLength = 2048;

// Where a link of the program's own scheme sends the main window.
//
// `scheme` is the scheme the program is registered for (for example "ledgerlark"), `origin` the
// hosted app's address: scheme, host and optional port, no path ("https://app.example").
// "ledgerlark://invoice/42?tab=notes#top" becomes "https://app.example/invoice/42?tab=notes#top":
// path, query and fragment move over; scheme, host and port are always the hosted app's.
//
// Answers nothing when `link` is not a link of `scheme` (the program ignores it). A link of the
// scheme that tries to leave the hosted origin or is not plainly a path (user info, a port, a
// second host, "//" or dot segments, encoded slashes or backslashes, control characters,
// anything not ASCII, longer than kMaxLinkLength) answers the hosted app's root, "<origin>/".
// What it answers always starts with "<origin>/" and holds no quote, backslash or control
// character, so it can stand inside a quoted script text.
std::optional<std::string> link_address(std::string_view link, std::string_view scheme,
                                        std::string_view origin);

}  // namespace nib
