#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "nib/shell/channel_call.h"

namespace nib {

// Fills up to `size` bytes at `buffer` with the next part of a request body and returns how
// many it wrote; 0 at the end of the body or when reading fails.
using BodyChunkReader = std::function<std::size_t(char* buffer, std::size_t size)>;

// Reads a call's body as it arrives: the text grows with what was read, never to the limit up
// front, and reading stops as soon as the body passes `limit` bytes (the result then holds
// limit + 1 bytes, which the channel refuses as oversized without reading the rest).
std::string read_call_body(const BodyChunkReader& read, std::size_t limit = kMaxCallPayloadBytes);

}  // namespace nib
