#pragma once

#include <string>

#include "capabilities/generator/declarations.h"

namespace quillmere::acl_gen {

// Read one declaration file. Both throw DeclarationError for unreadable or malformed JSON,
// missing or mistyped fields and unknown field names (so a typo is caught, not ignored).
// Cross-file checks (references, duplicates between files) happen later.
NamespaceDecl read_namespace_file(const std::string& file);
CapabilityDecl read_capability_file(const std::string& file);

}  // namespace quillmere::acl_gen
