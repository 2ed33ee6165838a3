/*
 * Builds the refusal text for open_url, quoting the address as given and the program if there is
 * one.
 */
#include "nib/opener/opener_messages.h"

namespace nib::opener {

std::string url_not_allowed_text(std::string_view url, std::optional<std::string_view> program) {
  std::string text = "Not allowed to open url ";
  text.append(url);
  if (program) {
    text.append(" with ").append(*program);
  }
  return text;
}

}  // namespace nib::opener
