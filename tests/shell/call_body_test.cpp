// Reading a call's body: only what arrives, and no further than one byte past the limit.
#include "nib/shell/call_body.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace nib {
namespace {

// A body that arrives in pieces of at most `piece` bytes, counting what the reader took.
struct ArrivingBody {
  std::string bytes;
  std::size_t piece;
  std::size_t taken = 0;

  std::size_t operator()(char* buffer, std::size_t size) {
    const std::size_t n = std::min({size, piece, bytes.size() - taken});
    std::memcpy(buffer, bytes.data() + taken, n);
    taken += n;
    return n;
  }
};

TEST(CallBody, ReadsWhatArrivesAndStopsJustPastTheLimit) {
  constexpr std::size_t kLimit = 100;
  const struct {
    std::size_t body_size;
    std::size_t piece;
    std::size_t expected_size;
  } cases[] = {
      {0, 7, 0},     {1, 1, 1},     {99, 7, 99},    {100, 7, 100},     {100, 100, 100},
      {101, 7, 101}, {101, 1, 101}, {5000, 7, 101}, {5000, 4096, 101},
  };
  for (const auto& c : cases) {
    std::string bytes(c.body_size, 'x');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      bytes[i] = static_cast<char>('a' + i % 26);
    }
    ArrivingBody body{bytes, c.piece};
    const std::string read = read_call_body(std::ref(body), kLimit);
    EXPECT_EQ(read, bytes.substr(0, c.expected_size)) << c.body_size << " by " << c.piece;
    EXPECT_EQ(body.taken, c.expected_size) << "read past the limit: " << c.body_size;
  }
}

TEST(CallBody, AFailedReadEndsTheBody) {
  int calls = 0;
  const std::string read = read_call_body([&calls](char* buffer, std::size_t) -> std::size_t {
    if (++calls > 1) {
      return 0;
    }
    buffer[0] = '{';
    return 1;
  });
  EXPECT_EQ(read, "{");
}

}  // namespace
}  // namespace nib
