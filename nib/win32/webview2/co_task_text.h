#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace nib::win32 {

// Texts that cross the engine boundary are allocated with CoTaskMemAlloc by whichever side
// hands them over, and freed with CoTaskMemFree by the side that receives them.

// A copy the engine will free (for the getters of objects the program implements).
LPWSTR co_task_copy(std::wstring_view text);

// Takes a text the engine handed over: copies it and frees the engine's allocation.
std::wstring take_co_task_text(LPWSTR text);

}  // namespace nib::win32
