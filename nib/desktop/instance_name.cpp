/*
 * Cuts an application identifier into cleaned elements and joins them with a separator; the file
 * stem and object name build on the bus name, so the names of one identifier all carry the same
 * elements.
 */
#include "nib/desktop/instance_name.h"

#include <cctype>
#include <vector>

namespace nib {
namespace {

constexpr std::size_t kMaxNameLength = 200;

// The cast matters: isalnum is undefined for a negative char, which bytes outside ASCII can be.
bool plain(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The identifier's dot-separated elements with every other character turned into "_", empty
// elements dropped, and "_" before an element that starts with a digit.
std::vector<std::string> elements(std::string_view identifier) {
  std::vector<std::string> parts;
  std::string part;
  for (const char c : identifier.substr(0, kMaxNameLength)) {
    if (c == '.') {
      if (!part.empty()) {
        parts.push_back(std::move(part));
      }
      // A moved-from string holds an unspecified value, so it is emptied before the next element.
      part.clear();
      continue;
    }
    if (part.empty() && std::isdigit(static_cast<unsigned char>(c)) != 0) {
      part.push_back('_');
    }
    part.push_back(plain(c) ? c : '_');
  }
  if (!part.empty()) {
    parts.push_back(std::move(part));
  }
  // Puts words in front until there are two elements: "quillmere" becomes nib.quillmere, and an
  // identifier without elements becomes nib.app.
  while (parts.size() < 2) {
    parts.insert(parts.begin(), parts.empty() ? "app" : "nib");
  }
  return parts;
}

std::string joined(std::string_view identifier, char separator, std::string_view head) {
  std::string name(head);
  bool first = true;
  for (const std::string& part : elements(identifier)) {
    if (!first || !head.empty()) {
      name.push_back(separator);
    }
    name.append(part);
    first = false;
  }
  return name;
}

}  // namespace

std::string instance_bus_name(std::string_view identifier) {
  return joined(identifier, '.', "");
}

std::string instance_object_path(std::string_view identifier) {
  std::string path = joined(identifier, '/', "");
  return "/" + path;
}

std::string instance_file_stem(std::string_view identifier) {
  return instance_bus_name(identifier) + ".instance";
}

std::string instance_object_name(std::string_view identifier) {
  return "Local\\" + instance_file_stem(identifier);
}

}  // namespace nib
