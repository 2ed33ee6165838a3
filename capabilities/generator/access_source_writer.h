#pragma once

#include <string>
#include <vector>

#include "capabilities/generator/access_record_model.h"
#include "capabilities/generator/catalogue_model.h"

namespace quillmere::acl_gen {

struct SourceOptions {
  std::string header;               // include path of the header declaring the two functions
  std::string cpp_namespace;        // namespace of permission_catalogue() and resolved_access()
  std::vector<std::string> inputs;  // named in the leading comment
};

// C++ source defining `permission_catalogue()` and `resolved_access()` over constexpr arrays:
// nothing is parsed or built when the program starts. Identical lists are emitted once and
// shared (all 88 grant keys point at the same one-entry list, for example).
std::string write_access_source(const CatalogueModel& catalogue, const AccessRecordModel& record,
                                const SourceOptions& options);

}  // namespace quillmere::acl_gen
