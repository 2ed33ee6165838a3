#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "nib/shell/web_constants.h"

namespace nib {

// A page reaches the host by POSTing to the channel address ("nib-ipc://localhost/" on Linux;
// nib/web_constants.cmake) followed by the percent-encoded command key, with the call's argument
// object as a JSON text body.
inline constexpr std::string_view kChannelScheme = web::kChannelScheme;
inline constexpr std::string_view kChannelAddressPrefix = web::kChannelAddress;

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
  // What the engine tells of the caller beyond its Origin header, where it can tell it:
  // the request came from a worker (dedicated, shared or service), not from a document...
  bool from_worker = false;
  // ...and the address of the web view's top document when the request arrived (nothing: the
  // engine does not say).
  std::optional<std::string_view> top_address = std::nullopt;
};

// The answer: on success the result as JSON text, otherwise the error text for the page.
struct ChannelReply {
  bool ok = false;
  std::string body;
};

}  // namespace nib
