#pragma once

#include <string_view>

namespace nib {

// The framework's own page script, added to every frame before any page script runs. It defines
// window.__nibChannel (non-enumerable, read-only) with one function:
//   invoke(key, args = {}) -> Promise
// which POSTs the arguments as JSON to the channel scheme and resolves with the command's result
// or rejects with its error text, and the event helpers:
//   listen(event, handler, {target} = {target: "*"}) -> Promise of the event id
//   unlisten(event, eventId) -> Promise
//   deliver(handlerNumber, {event, id, payload})   (the host calls this one)
// The page gets no other global object.
std::string_view channel_script();

}  // namespace nib
