#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "nib/acl/const_map.h"
#include "nib/acl/scope.h"

namespace nib::acl {

// The permission catalogue: for every command namespace, its permissions and sets. All texts and
// lists are views onto constant data that outlives every user of the catalogue.

struct Permission {
  std::optional<std::uint32_t> version{};
  std::string_view identifier{};
  std::optional<std::string_view> description{};
  std::span<const std::string_view> allowed_commands{};
  std::span<const std::string_view> denied_commands{};
  std::optional<std::span<const ScopeEntry>> scope_allow{};
  std::optional<std::span<const ScopeEntry>> scope_deny{};
  std::optional<std::span<const std::string_view>> platforms{};
};

// A named list of permission references: a bare identifier names a permission (or set) of the
// same namespace, "namespace:identifier" a set (or permission) of another namespace.
struct PermissionSet {
  std::string_view identifier{};
  std::string_view description{};
  std::span<const std::string_view> permissions{};
};

using PermissionMap = ConstMap<std::string_view, Permission>;
using PermissionSetMap = ConstMap<std::string_view, PermissionSet>;

struct PermissionManifest {
  std::optional<PermissionSet> default_set{};
  PermissionMap permissions{};         // identifier -> permission
  PermissionSetMap permission_sets{};  // identifier -> set; the default set is kept apart
  std::optional<std::string_view> global_scope_form{};
};

// Namespace identifier ("core:window", "opener") to its manifest, ascending byte order.
using Catalogue = ConstMap<std::string_view, PermissionManifest>;

}  // namespace nib::acl
