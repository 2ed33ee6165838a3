#pragma once

#include <string>
#include <string_view>

namespace nib {

// "%" followed by two hexadecimal digits (either case) becomes that byte; any other "%" stays.
// The result may hold any bytes; callers check it as UTF-8 where they need text.
std::string percent_decode(std::string_view text);

}  // namespace nib
