#pragma once

#include <string>
#include <string_view>

#include "nib/text/catalogue.h"

// The words of the find bar, in one place.
namespace nib::texts {

// What the bar says of a search: nothing before anything is typed, then "No matches",
// "1 match", "12 matches" (in the shown language).
inline std::string find_matches(std::string_view searched, unsigned count) {
  if (searched.empty()) {
    return {};
  }
  if (count == 0) {
    return std::string(word(Key::find_no_matches));
  }
  if (count == 1) {
    return std::string(word(Key::find_one_match));
  }
  return word(Key::find_matches, {{"count", std::to_string(count)}});
}

}  // namespace nib::texts
