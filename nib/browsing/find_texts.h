#pragma once

#include <string>
#include <string_view>

// The words of the find bar, in one place.
namespace nib::texts {

inline constexpr std::string_view kFindPlaceholder = "Find in page";
inline constexpr std::string_view kFindPrevious = "Previous match";
inline constexpr std::string_view kFindNext = "Next match";
inline constexpr std::string_view kFindClose = "Close find bar";

// What the bar says of a search: nothing before anything is typed, then "No matches",
// "1 match", "12 matches".
inline std::string find_matches(std::string_view searched, unsigned count) {
  if (searched.empty()) {
    return {};
  }
  if (count == 0) {
    return "No matches";
  }
  return count == 1 ? std::string("1 match") : std::to_string(count) + " matches";
}

}  // namespace nib::texts
