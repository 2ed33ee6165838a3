/*
 * Reads and writes the update state as two named lines in a fixed order. Parsing takes the whole
 * text or nothing, so a damaged file never yields a half-filled state.
 */
#include "nib/update/state_file.h"

#include <charconv>

namespace nib::update {
namespace {

template <typename Number>
bool read_line(std::string_view& text, std::string_view name, Number& value) {
  const auto end = text.find('\n');
  const std::string_view line = text.substr(0, end);
  // The line is consumed even when it is then refused; a last line without a newline leaves the
  // text empty.
  text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  if (!line.starts_with(name) || line.size() <= name.size() || line[name.size()] != ' ') {
    return false;
  }
  const std::string_view digits = line.substr(name.size() + 1);
  const auto [rest, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The number must fill the rest of the line, so "42x" or a trailing space is refused.
  return error == std::errc{} && rest == digits.data() + digits.size();
}

}  // namespace

std::optional<UpdateState> parse_update_state(std::string_view text) {
  UpdateState state;
  if (!read_line(text, "highest-serial", state.highest_serial) ||
      !read_line(text, "install-number", state.install_number) || state.install_number < 0 ||
      state.install_number > 99 || !text.empty()) {
    return std::nullopt;
  }
  return state;
}

std::string serialize_update_state(const UpdateState& state) {
  return "highest-serial " + std::to_string(state.highest_serial) + "\ninstall-number " +
         std::to_string(state.install_number) + "\n";
}

}  // namespace nib::update
