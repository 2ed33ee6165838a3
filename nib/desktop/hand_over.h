#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nib {

// What a later start sends the running copy when a message carries it (Windows): the later
// start's process id, by which the running copy confirms that it took the argument over, then
// the argument (a link, or nothing).
struct HandOver {
  std::uint32_t sender = 0;
  std::string argument;
  friend bool operator==(const HandOver&, const HandOver&) = default;
};

// The longest argument handed over; a longer one is cut to it.
inline constexpr std::size_t kMaxHandOverArgument = 16384;

// The message's bytes: the sender's id in decimal, a line break, the argument.
std::string hand_over_message(const HandOver& hand_over);

// The hand-over a message holds, or nothing when its bytes are not exactly that form (no id, an
// id out of range or with a sign or leading zero, an argument over the limit or holding a NUL).
std::optional<HandOver> read_hand_over(std::string_view bytes);

}  // namespace nib
