#include "nib/win32/runtime/runtime_version.h"

#include <optional>

namespace nib::win32 {
namespace {

// Reads one decimal number up to the next dot (or the end) and moves past the dot.
std::optional<unsigned> next_number(std::wstring_view& text) {
  const std::size_t end = text.find(L'.');
  const std::wstring_view digits = text.substr(0, end);
  if (digits.empty() || digits.size() > 9) {
    return std::nullopt;
  }
  unsigned value = 0;
  for (const wchar_t digit : digits) {
    if (digit < L'0' || digit > L'9') {
      return std::nullopt;
    }
    value = value * 10 + static_cast<unsigned>(digit - L'0');
  }
  text = end == std::wstring_view::npos ? std::wstring_view{} : text.substr(end + 1);
  return value;
}

}  // namespace

bool runtime_version_supported(std::wstring_view version, unsigned minimum_build) {
  std::optional<unsigned> build;
  for (int part = 0; part < 3; ++part) {
    build = next_number(version);
    if (!build) {
      return false;
    }
  }
  return *build >= minimum_build;
}

}  // namespace nib::win32
