/*
 * Writes a hand-over as bytes and reads it back, accepting no sender text but the decimal form the
 * writer gives.
 */
#include "nib/desktop/hand_over.h"

#include <charconv>

namespace nib {

std::string hand_over_message(const HandOver& hand_over) {
  return std::to_string(hand_over.sender) + "\n" +
         hand_over.argument.substr(0, kMaxHandOverArgument);
}

std::optional<HandOver> read_hand_over(std::string_view bytes) {
  const std::size_t line_end = bytes.find('\n');
  // A lone "0" passes here and is refused below as a zero sender.
  if (line_end == std::string_view::npos || line_end == 0 || (bytes[0] == '0' && line_end > 1)) {
    return std::nullopt;
  }
  HandOver hand_over;
  const char* end = bytes.data() + line_end;
  const auto [stopped, error] = std::from_chars(bytes.data(), end, hand_over.sender);
  const std::string_view argument = bytes.substr(line_end + 1);
  // For "12x" from_chars succeeds with 12 but stops at the x, which the comparison with end
  // catches.
  if (error != std::errc() || stopped != end || hand_over.sender == 0 ||
      argument.size() > kMaxHandOverArgument || argument.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  hand_over.argument = argument;
  return hand_over;
}

}  // namespace nib
