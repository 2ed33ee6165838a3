#pragma once

#include <string_view>

namespace nib {

// Header names and texts of the responses served from the asset table.
inline constexpr std::string_view content_type_header = "content-type";
inline constexpr std::string_view allow_origin_header = "Access-Control-Allow-Origin";
inline constexpr std::string_view content_security_policy_header = "Content-Security-Policy";
inline constexpr std::string_view link_header = "Link";
inline constexpr std::string_view asset_not_found_prefix = "asset not found: ";
inline constexpr std::string_view not_found_content_type = "text/plain";
inline constexpr std::string_view start_page_key = "/index.html";

}  // namespace nib
