#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace nib {

// The content type of the first known file signature that `bytes` match, or nothing.
std::optional<std::string_view> sniff_content_type(std::span<const unsigned char> bytes);

}  // namespace nib
