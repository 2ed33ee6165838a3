#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "nib/update/feed_check.h"

namespace nib::update {

// The update state as the text file "update-state" of the data folder:
//   highest-serial 1734567890
//   install-number 42
// A file that does not read so gives nothing; the caller then draws a new install number.
std::optional<UpdateState> parse_update_state(std::string_view text);
std::string serialize_update_state(const UpdateState& state);

}  // namespace nib::update
