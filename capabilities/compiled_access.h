#pragma once

#include "nib/acl/catalogue.h"
#include "nib/acl/resolved_access.h"

namespace quillmere {

// The program's compiled-in access control, generated when the program is built from the
// declaration files in capabilities/ (main-window.json and permissions/*.json):
//
// - permission_catalogue(): every command namespace the program knows (the nine built-in
//   command groups, `core` grouping them, and `opener`) with its permissions and default set;
// - resolved_access(): the record that the main-window capability resolves to: the grant table
//   of the commands that local pages of the window "main" may call, the global scope of
//   `opener`, and the empty refusal and command-scope tables.
//
// Both return references to constexpr data that lives for the whole process; nothing is parsed
// or built at start-up. The types are views, so handing them to nib::acl::AccessAuthority by
// value copies only a few pointers.
const nib::acl::Catalogue& permission_catalogue();
const nib::acl::ResolvedAccess& resolved_access();

}  // namespace quillmere
