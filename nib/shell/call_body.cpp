#include "nib/shell/call_body.h"

#include <algorithm>
#include <array>

namespace nib {
namespace {

// Calls are small; a chunk this size reads almost every one in a single step.
constexpr std::size_t kChunkBytes = std::size_t{16} * 1024;

}  // namespace

std::string read_call_body(const BodyChunkReader& read, std::size_t limit) {
  std::string body;
  std::array<char, kChunkBytes> chunk;  // not zero-filled: only what was read is copied out
  while (body.size() <= limit) {
    const std::size_t wanted = std::min(chunk.size(), limit + 1 - body.size());
    const std::size_t got = read(chunk.data(), wanted);
    if (got == 0) {
      break;
    }
    body.append(chunk.data(), std::min(got, wanted));
  }
  return body;
}

}  // namespace nib
