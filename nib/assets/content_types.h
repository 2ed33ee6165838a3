#pragma once

#include <string_view>

namespace nib {

// The content type of a request path by the text after its last "." (the whole path when it
// holds no "."), matched exactly; "text/html" for anything the table does not name.
std::string_view content_type_for_path(std::string_view path);

}  // namespace nib
