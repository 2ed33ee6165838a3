#pragma once

#include <stdexcept>
#include <string>

namespace quillmere::acl_gen {

// A fault in a declaration file. The text names the file, the entry at fault and what is wrong,
// so a failed build points straight at the line to fix.
class DeclarationError : public std::runtime_error {
 public:
  DeclarationError(const std::string& file, const std::string& entry, const std::string& problem)
      : std::runtime_error(file + ": " + entry + ": " + problem) {}
};

}  // namespace quillmere::acl_gen
