/*
 * Builds the failure texts of the two path commands. The path is quoted as the caller gives it,
 * with no escaping or shortening.
 */
#include "nib/opener/service_messages.h"

namespace nib::opener {

std::string path_without_parent_text(std::string_view path) {
  std::string text = "Path doesn't have a parent: ";
  text.append(path);
  return text;
}

std::string path_not_allowed_text(std::string_view path, std::optional<std::string_view> program) {
  std::string text = "Not allowed to open path ";
  text.append(path);
  if (program) {
    text.append(" with ").append(*program);
  }
  return text;
}

}  // namespace nib::opener
