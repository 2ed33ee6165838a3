#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nib::opener {

// Texts with which the opener service's path commands fail in the page (the URL scope's
// refusal text is in opener_messages.h).

// reveal_item_in_dir on an item that has no containing folder (the root folder).
std::string path_without_parent_text(std::string_view path);

// open_path refused by the path scope; " with " + program is added when the call named one.
std::string path_not_allowed_text(std::string_view path, std::optional<std::string_view> program);

}  // namespace nib::opener
