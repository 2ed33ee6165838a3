#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "capabilities/generator/declarations.h"

namespace quillmere::acl_gen {

// One namespace of the catalogue as the generator emits it: permissions keyed and ordered by
// identifier, sets keyed by identifier (the default set kept apart).
struct NamespaceModel {
  std::string file;
  std::string id;
  std::map<std::string, PermissionDecl> permissions;
  std::optional<SetDecl> default_set;
  std::map<std::string, SetDecl> sets;
};

struct CatalogueModel {
  std::map<std::string, NamespaceModel> namespaces;
};

// Where a permission reference leads.
struct ReferenceTarget {
  const NamespaceModel* ns = nullptr;
  const PermissionDecl* permission = nullptr;  // exactly one of these two is set
  const SetDecl* set = nullptr;
  std::string qualified_name() const;  // "namespace:identifier"
};

// "core:app" -> "app"; any other namespace is its own short name.
std::string short_name_of(const std::string& namespace_id);

// The two permission identifiers of a command: "allow-emit-to" / "deny-emit-to" for "emit_to".
std::string allow_identifier(const std::string& command);
std::string deny_identifier(const std::string& command);

// Builds the catalogue from the namespace declarations and checks it: identifiers well formed
// and unique, commands of permissions declared, every set member a known reference, no set
// naming itself directly or through other sets. Throws DeclarationError naming file and entry.
CatalogueModel build_catalogue(const std::vector<NamespaceDecl>& declarations);

// Resolves `reference` as written in a set of namespace `referrer` (nullptr: written in a
// capability, where only qualified references are allowed). Throws DeclarationError with
// `file` and `entry` when it names nothing.
ReferenceTarget resolve_reference(const CatalogueModel& catalogue, const NamespaceModel* referrer,
                                  const std::string& reference, const std::string& file,
                                  const std::string& entry);

}  // namespace quillmere::acl_gen
