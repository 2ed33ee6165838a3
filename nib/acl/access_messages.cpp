/*
 * Builds the error texts for failed page calls by setting the given key or name, unchanged,
 * between fixed words.
 */
#include "nib/acl/access_messages.h"

namespace nib::acl {
namespace {

std::string join(std::string_view head, std::string_view middle, std::string_view tail) {
  std::string text;
  // Reserving the summed length up front lets the three appends run without growing the string
  // again.
  text.reserve(head.size() + middle.size() + tail.size());
  text.append(head).append(middle).append(tail);
  return text;
}

}  // namespace

std::string not_allowed_by_acl_text(std::string_view key) {
  return join("Command ", key, " not allowed by ACL");
}

std::string command_not_found_text(std::string_view key) {
  return join("Command ", key, " not found");
}

std::string plugin_not_found_text(std::string_view short_name) {
  return join("plugin ", short_name, " not found");
}

}  // namespace nib::acl
