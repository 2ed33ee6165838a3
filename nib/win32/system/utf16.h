#pragma once

#include <string>
#include <string_view>

namespace nib::win32 {

// Conversions between the framework's UTF-8 texts and the UTF-16 texts of the Windows API.
// Invalid sequences become U+FFFD, as the system's own converters make them.
std::wstring to_utf16(std::string_view text);
std::string to_utf8(std::wstring_view text);

}  // namespace nib::win32
