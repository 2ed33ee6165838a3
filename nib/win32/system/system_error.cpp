/*
 * Formats error codes as the system's message followed by the number, decimal for Win32 errors and
 * hexadecimal for HRESULTs.
 */
#include "nib/win32/system/system_error.h"

#include <windows.h>

#include <cstdio>

#include "nib/win32/system/utf16.h"

namespace nib::win32 {
namespace {

std::string message_of(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  // On failure `buffer` is still null, which LocalFree accepts.
  std::wstring text = length != 0 ? std::wstring(buffer, length) : L"unknown error";
  LocalFree(buffer);
  // System messages usually end in a line break, which would split the text from the code appended
  // after it.
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
    text.pop_back();
  }
  return to_utf8(text);
}

}  // namespace

std::string system_error_text(unsigned long error) {
  return message_of(error) + " (os error " + std::to_string(error) + ")";
}

std::string hresult_text(long result) {
  char code[16];
  // The cast keeps a negative result at eight digits, such as 0x80070005.
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
  return message_of(static_cast<DWORD>(result)) + " (HRESULT " + code + ")";
}

}  // namespace nib::win32
