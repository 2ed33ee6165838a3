#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nib::opener {

// Texts with which the opener service's commands fail in the page.

// open_url refused by the URL scope; " with " + program is added when the call named one.
std::string url_not_allowed_text(std::string_view url, std::optional<std::string_view> program);

}  // namespace nib::opener
