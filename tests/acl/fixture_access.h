#pragma once

#include "nib/acl/catalogue.h"
#include "nib/acl/resolved_access.h"

// Generated from fixtures/valid/: a made-up namespace "notes" granted to local pages of "main"
// and "tool-<digit>" and, in part, to remote side panels, so that every table of the record
// (refusals, command scopes, remote contexts, web-view patterns) holds something.
namespace acl_fixture {

const nib::acl::Catalogue& permission_catalogue();
const nib::acl::ResolvedAccess& resolved_access();

}  // namespace acl_fixture
