/*
 * Turns capabilities into the record of grants, refusals and scopes. For each capability a
 * SetExpander flattens the references into distinct permissions, and each of those then goes
 * either to a global scope or into per-command entries. The catalogue should come from
 * build_catalogue, since expansion recurses without a cycle check of its own, and it must outlive
 * the expander, which keeps pointers into it.
 */
#include "capabilities/generator/capability_resolver.h"

#include <algorithm>
#include <set>
#include <string>

namespace quillmere::acl_gen {
namespace {

struct ReachedPermission {
  const NamespaceModel* ns;
  const PermissionDecl* permission;
};

// Collects the permissions a reference reaches, in the order the sets list them, each once.
class SetExpander {
 public:
  SetExpander(const CatalogueModel& catalogue, const std::string& file)
      : catalogue_(catalogue), file_(file) {}

  void expand(const NamespaceModel* referrer, const std::string& reference,
              const std::string& entry) {
    const ReferenceTarget target = resolve_reference(catalogue_, referrer, reference, file_, entry);
    if (target.permission != nullptr) {
      // The qualified name is the key because two namespaces may both have, say, "allow-close".
      // The first arrival fixes the position in the result.
      if (seen_.insert(target.qualified_name()).second) {
        reached_.push_back({target.ns, target.permission});
      }
      return;
    }
    // The catalogue has been checked for sets that name themselves, so this ends.
    const std::string set_entry = "set " + target.qualified_name() + " entry ";
    for (const auto& member : target.set->members) {
      // Members are resolved from the set's own namespace, so a bare name inside a set never
      // refers to the namespace that led here.
      expand(target.ns, member, set_entry + "\"" + member + "\"");
    }
  }

  const std::vector<ReachedPermission>& reached() const { return reached_; }

 private:
  const CatalogueModel& catalogue_;
  const std::string& file_;
  std::set<std::string> seen_;
  std::vector<ReachedPermission> reached_;
};

// One entry per context: a local capability with two remote URLs gives three, all with the same
// windows and scope number.
std::vector<GrantModel> entries_for(const CapabilityDecl& capability,
                                    std::optional<std::uint32_t> scope_number) {
  std::vector<GrantModel> entries;
  if (capability.local) {
    entries.push_back({scope_number, capability.windows, capability.webviews, true, {}});
  }
  for (const auto& url : capability.remote_urls) {
    entries.push_back({scope_number, capability.windows, capability.webviews, false, url});
  }
  return entries;
}

void add_entries(std::vector<GrantModel>& list, const std::vector<GrantModel>& entries) {
  for (const auto& entry : entries) {
    // Equality includes the scope number, so entries with different scopes are all kept while
    // identical unscoped ones collapse into one.
    if (std::find(list.begin(), list.end(), entry) == list.end()) {
      list.push_back(entry);
    }
  }
}

void append(std::vector<ScopeEntryDecl>& to, const std::vector<ScopeEntryDecl>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

AccessRecordModel resolve_capabilities(const CatalogueModel& catalogue,
                                       const std::vector<CapabilityDecl>& capabilities) {
  AccessRecordModel record;
  // Runs on across capabilities, so a scoped permission reached from two of them gets two numbers.
  std::uint32_t next_scope_number = 1;
  for (const auto& capability : capabilities) {
    // A new expander for each capability: a permission already seen in another one must still get
    // entries for this one's windows.
    SetExpander expander(catalogue, capability.file);
    for (const auto& reference : capability.permissions) {
      expander.expand(nullptr, reference, "capability permission \"" + reference + "\"");
    }
    for (const auto& [ns, permission] : expander.reached()) {
      const std::string short_name = short_name_of(ns->id);
      const bool has_commands =
          !permission->allowed_commands.empty() || !permission->denied_commands.empty();
      if (!has_commands) {
        ScopeDecl& global = record.global_scopes[short_name];
        append(global.allow, permission->scope->allow);
        append(global.deny, permission->scope->deny);
        continue;
      }
      std::optional<std::uint32_t> scope_number;
      if (permission->scope) {
        scope_number = next_scope_number++;
        record.command_scopes.emplace(*scope_number, *permission->scope);
      }
      const auto entries = entries_for(capability, scope_number);
      for (const auto& command : permission->allowed_commands) {
        // For example, command set_title in namespace "core:window" is stored under
        // "plugin:window|set_title".
        add_entries(record.grants["plugin:" + short_name + "|" + command], entries);
      }
      for (const auto& command : permission->denied_commands) {
        add_entries(record.refusals["plugin:" + short_name + "|" + command], entries);
      }
    }
  }
  return record;
}

}  // namespace quillmere::acl_gen
