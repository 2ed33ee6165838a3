#pragma once

#include <string>
#include <string_view>

namespace stand_in {

// Appends one line "<what>\t<detail>" to the file QM_STAND_IN_RECORD names (nothing when it is
// unset). Line breaks and tabs in the detail are written as \n and \t.
void record(std::string_view what, std::string_view detail = {});
std::string narrow(const wchar_t* text);

}  // namespace stand_in
