#include "nib/win32/system/utf16.h"

#include "nib/text/utf8_path.h"

namespace nib::win32 {

// One converter for the whole program: the portable one the file paths use.
std::wstring to_utf16(std::string_view text) {
  return utf16_from_utf8(text);
}

std::string to_utf8(std::wstring_view text) {
  return utf8_from_utf16(text);
}

}  // namespace nib::win32
