// libFuzzer target: the hand-over a later start sends the running copy. A message either reads
// or is refused; one that reads is exactly the message of what it read (one text per
// hand-over), from a sender other than 0, with an argument within the limit and without NUL;
// and every hand-over the sender can make reads back, its argument cut to the limit.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/require.h"
#include "nib/desktop/hand_over.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (const auto read = nib::read_hand_over(bytes)) {
    fuzz::require(nib::hand_over_message(*read) == bytes, "a message read in two forms");
    fuzz::require(read->sender != 0, "a hand-over from sender 0");
    fuzz::require(read->argument.size() <= nib::kMaxHandOverArgument &&
                      read->argument.find('\0') == std::string::npos,
                  "an argument over the limit or holding a NUL");
  }

  // The first four bytes as the sender's id, the rest as the argument.
  nib::HandOver sent;
  if (size >= sizeof sent.sender) {
    std::memcpy(&sent.sender, data, sizeof sent.sender);
    sent.argument = bytes.substr(sizeof sent.sender);
  }
  const auto received = nib::read_hand_over(nib::hand_over_message(sent));
  if (sent.sender == 0 || sent.argument.find('\0') != std::string::npos) {
    fuzz::require(!received.has_value(), "a hand-over from sender 0 or with a NUL read");
    return 0;
  }
  fuzz::require(received.has_value(), "a hand-over the sender made does not read");
  fuzz::require(received->sender == sent.sender, "the sender changed on the way");
  fuzz::require(received->argument == sent.argument.substr(0, nib::kMaxHandOverArgument),
                "the argument changed on the way");
  return 0;
}
