/*
 * Copies wide text into and out of COM task memory; a failed allocation or a null input gives null
 * or empty text.
 */
#include "nib/win32/webview2/co_task_text.h"

#include <objbase.h>

#include <cstring>

namespace nib::win32 {

LPWSTR co_task_copy(std::wstring_view text) {
  // Leaves room for the terminator: three characters take 8 bytes.
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  if (copy != nullptr) {
    std::memcpy(copy, text.data(), text.size() * sizeof(wchar_t));
    copy[text.size()] = L'\0';
  }
  return copy;
}

std::wstring take_co_task_text(LPWSTR text) {
  if (text == nullptr) {
    return {};
  }
  std::wstring copy(text);
  CoTaskMemFree(text);
  return copy;
}

}  // namespace nib::win32
