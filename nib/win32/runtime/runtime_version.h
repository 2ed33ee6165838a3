#pragma once

#include <string_view>

namespace nib::win32 {

// The oldest WebView2 runtime build (the third version number) that carries every engine
// interface the backend calls.
inline constexpr unsigned kMinimumRuntimeBuild = 1185;

// True when `version` ("120.0.2210.91") starts with three dotted decimal numbers and the third
// is at least `minimum_build`. Pure text handling.
bool runtime_version_supported(std::wstring_view version, unsigned minimum_build);

}  // namespace nib::win32
