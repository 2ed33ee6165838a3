#pragma once

#include <vector>

#include "capabilities/generator/access_record_model.h"
#include "capabilities/generator/catalogue_model.h"
#include "capabilities/generator/declarations.h"

namespace quillmere::acl_gen {

// Resolves capabilities against the catalogue into the access record:
// - every set a capability names is expanded, recursively, into the permissions it reaches;
// - each command a reached permission allows gives a grant entry under
//   "plugin:" + short name + "|" + command, with the capability's windows, web views and
//   context; each command it denies gives a refusal entry of the same form;
// - a reached permission that carries a scope and commands gets a command scope, whose number
//   its entries carry; one that carries a scope and no command adds the scope's entries to the
//   global scope of its namespace.
// Throws DeclarationError for a reference that names nothing.
AccessRecordModel resolve_capabilities(const CatalogueModel& catalogue,
                                       const std::vector<CapabilityDecl>& capabilities);

}  // namespace quillmere::acl_gen
