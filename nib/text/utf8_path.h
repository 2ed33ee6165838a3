#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// File-system paths from and to the framework's UTF-8 texts. On Windows a path is UTF-16, and a
// std::filesystem::path made from a narrow string (or a std::fstream opened with one) reads it in
// the ANSI code page, which garbles every name outside it; so every path that reaches the file
// system or the shell is made with path_from_utf8 and turned back into text with utf8_from_path.
// On Linux both pass the bytes through.
namespace nib {

// The path the UTF-8 text names. On Windows ill-formed UTF-8 is read with U+FFFD in its place.
std::filesystem::path path_from_utf8(std::string_view text);

// The path as UTF-8 text. On Windows an unpaired surrogate (possible in file names) becomes
// U+FFFD.
std::string utf8_from_path(const std::filesystem::path& path);

// UTF-16 code units (one per wchar_t) as UTF-8, unpaired surrogates as U+FFFD; and back.
// Exposed for the tests, which run where wchar_t is wider.
std::string utf8_from_utf16(std::wstring_view units);
std::wstring utf16_from_utf8(std::string_view text);

}  // namespace nib
