#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nib {

// The languages editable fields are spell-checked in, from the user's locale names in order of
// preference ("de_AT.UTF-8@euro", "de_AT", "de", "C"): each without codeset and modifier, once,
// the C and POSIX locales left out. "en_US" when nothing is left (a user who set no language).
std::vector<std::string> spelling_languages(std::span<const std::string_view> locale_names);

}  // namespace nib
