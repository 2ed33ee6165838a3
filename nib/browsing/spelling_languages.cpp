/*
 * Reduces locale names to distinct language names, keeping the place of each one's first
 * appearance.
 */
#include "nib/browsing/spelling_languages.h"

#include <algorithm>

namespace nib {

std::vector<std::string> spelling_languages(std::span<const std::string_view> locale_names) {
  std::vector<std::string> languages;
  for (std::string_view name : locale_names) {
    // Cutting comes before the tests, so "C.UTF-8" becomes "C" and is dropped, and "de_AT.UTF-8"
    // counts as a duplicate of "de_AT".
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") {
      continue;
    }
    if (std::ranges::find(languages, name) == languages.end()) {
      languages.emplace_back(name);
    }
  }
  if (languages.empty()) {
    languages.emplace_back("en_US");
  }
  return languages;
}

}  // namespace nib
