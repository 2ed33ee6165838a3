#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace nib {

// A page reaches the host by POSTing to "nib-ipc://localhost/<percent-encoded command key>" with
// the call's argument object as a JSON text body.
// On Windows the channel is a host of its own under ".localhost", answered by the web view's
// request filter: "http://nib-ipc.localhost/<key>".
// (A macro as well, so the page script's text can include it.)
#ifdef _WIN32
#define NIB_CHANNEL_ADDRESS_PREFIX "http://nib-ipc.localhost/"
inline constexpr std::string_view kChannelScheme = "http";
#else
#define NIB_CHANNEL_ADDRESS_PREFIX "nib-ipc://localhost/"
inline constexpr std::string_view kChannelScheme = "nib-ipc";
#endif
inline constexpr std::string_view kChannelAddressPrefix = NIB_CHANNEL_ADDRESS_PREFIX;

// Payloads above 1 MiB are refused unread. Arguments of every command this framework knows are
// small (labels, addresses, paths); the limit keeps a page from making the host buffer and
// parse arbitrarily large texts. A backend reads the body with read_call_body (call_body.h): at
// most kMaxCallPayloadBytes + 1 bytes, so the channel can tell an oversized payload from one of
// exactly the limit.
inline constexpr std::size_t kMaxCallPayloadBytes = std::size_t{1024} * 1024;

// One call as it arrived through the engine.
struct ChannelRequest {
  std::string_view address;  // the request's full address
  // The request's Origin header as the engine set it from the sending frame; nothing when the
  // request carried none. A page cannot set or replace it.
  std::optional<std::string_view> origin;
  std::string_view payload;        // the body, at most kMaxCallPayloadBytes + 1 bytes of it
  std::string_view webview_label;  // the web view the request came from
};

// The answer: on success the result as JSON text, otherwise the error text for the page.
struct ChannelReply {
  bool ok = false;
  std::string body;
};

}  // namespace nib
