#include "capabilities/generator/access_source_writer.h"

#include <cstdio>
#include <map>
#include <sstream>
#include <type_traits>

namespace quillmere::acl_gen {
namespace {

std::string literal(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte >= 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\%03o", static_cast<unsigned>(byte));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string joined(const std::vector<std::string>& items, const std::string& separator) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    out += (i == 0 ? "" : separator) + items[i];
  }
  return out;
}

// Constant arrays, each emitted once however often it is used, in the order first needed (so
// parts always precede the arrays that refer to them).
class ArrayPool {
 public:
  // Returns the name of an array of `type` holding `elements`, or "{}" (an empty span) when
  // there are none.
  std::string add(const std::string& role, const std::string& type,
                  const std::vector<std::string>& elements, bool one_per_line = false) {
    if (elements.empty()) {
      return "{}";
    }
    const std::string body = one_per_line ? "{\n    " + joined(elements, ",\n    ") + ",\n}"
                                          : "{" + joined(elements, ", ") + "}";
    const std::string key = type + body;
    if (const auto found = names_.find(key); found != names_.end()) {
      return found->second;
    }
    std::string name = "k" + role + std::to_string(names_.size());
    names_.emplace(key, name);
    definitions_ << "constexpr " << type << " " << name << "[] = " << body << ";\n";
    return name;
  }

  std::string definitions() const { return definitions_.str(); }

 private:
  std::map<std::string, std::string> names_;
  std::ostringstream definitions_;
};

class SourceBuilder {
 public:
  std::string texts(const std::vector<std::string>& items) {
    std::vector<std::string> literals;
    literals.reserve(items.size());
    for (const auto& item : items) {
      literals.push_back(literal(item));
    }
    return pool_.add("Texts", "std::string_view", literals);
  }

  static std::string scope_entry(const ScopeEntryDecl& entry) {
    static const std::map<ScopeEntryDecl::Program, std::string> kRuleKinds = {
        {ScopeEntryDecl::Program::absent, "ProgramRuleKind::absent"},
        {ScopeEntryDecl::Program::any, "ProgramRuleKind::any"},
        {ScopeEntryDecl::Program::none, "ProgramRuleKind::none"},
        {ScopeEntryDecl::Program::exact, "ProgramRuleKind::exact"},
    };
    return std::string("ScopeEntry{") +
           (entry.kind == ScopeEntryDecl::Kind::url ? "ScopeEntryKind::url, "
                                                    : "ScopeEntryKind::path, ") +
           literal(entry.target) + ", ProgramRule{" + kRuleKinds.at(entry.program) + ", " +
           literal(entry.exact_program) + "}}";
  }

  std::string scope_entries(const std::vector<ScopeEntryDecl>& entries) {
    std::vector<std::string> elements;
    elements.reserve(entries.size());
    for (const auto& entry : entries) {
      elements.push_back(scope_entry(entry));
    }
    return pool_.add("ScopeEntries", "ScopeEntry", elements);
  }

  std::string optional_scope_entries(const std::vector<ScopeEntryDecl>& entries) {
    return entries.empty() ? "std::nullopt"
                           : "std::span<const ScopeEntry>(" + scope_entries(entries) + ")";
  }

  std::string scope(const ScopeDecl& scope) {
    return "Scope{.allow = " + scope_entries(scope.allow) +
           ", .deny = " + scope_entries(scope.deny) + "}";
  }

  std::string permission(const PermissionDecl& permission) {
    const bool scoped = permission.scope.has_value();
    return "{" + literal(permission.identifier) + ", Permission{.version = std::nullopt, " +
           ".identifier = " + literal(permission.identifier) + ", .description = std::nullopt, " +
           ".allowed_commands = " + texts(permission.allowed_commands) +
           ", .denied_commands = " + texts(permission.denied_commands) + ", .scope_allow = " +
           (scoped ? optional_scope_entries(permission.scope->allow) : "std::nullopt") +
           ", .scope_deny = " +
           (scoped ? optional_scope_entries(permission.scope->deny) : "std::nullopt") +
           ", .platforms = std::nullopt}}";
  }

  std::string permission_set(const SetDecl& set) {
    // Descriptions serve the declaration files only; they are not carried at run time.
    return "PermissionSet{.identifier = " + literal(set.identifier) +
           ", .description = \"\", .permissions = " + texts(set.members) + "}";
  }

  std::string manifest(const NamespaceModel& ns) {
    std::vector<std::string> permissions;
    for (const auto& [identifier, permission] : ns.permissions) {
      permissions.push_back(this->permission(permission));
    }
    std::vector<std::string> sets;
    for (const auto& [identifier, set] : ns.sets) {
      sets.push_back("{" + literal(identifier) + ", " + permission_set(set) + "}");
    }
    const std::string permission_array =
        pool_.add("Permissions", "KeyedEntry<std::string_view, Permission>", permissions, true);
    const std::string set_array =
        pool_.add("PermissionSets", "KeyedEntry<std::string_view, PermissionSet>", sets, true);
    return "{" + literal(ns.id) + ", PermissionManifest{.default_set = " +
           (ns.default_set ? permission_set(*ns.default_set) : std::string("std::nullopt")) +
           ", .permissions = " + map_of("PermissionMap", permission_array) +
           ", .permission_sets = " + map_of("PermissionSetMap", set_array) +
           ", .global_scope_form = std::nullopt}}";
  }

  std::string grant_entries(const std::vector<GrantModel>& entries) {
    std::vector<std::string> elements;
    elements.reserve(entries.size());
    for (const auto& entry : entries) {
      elements.push_back(
          "GrantEntry{.scope_number = " +
          (entry.scope_number ? std::to_string(*entry.scope_number) + "U"
                              : std::string("std::nullopt")) +
          ", .window_patterns = " + texts(entry.window_patterns) +
          ", .webview_patterns = " + texts(entry.webview_patterns) + ", .context = " +
          (entry.local
               ? std::string("ExecutionContext{OriginKind::local, \"\"}")
               : "ExecutionContext{OriginKind::remote, " + literal(entry.url_pattern) + "}") +
          "}");
    }
    return pool_.add("GrantEntries", "GrantEntry", elements);
  }

  std::string grant_table(const std::map<std::string, std::vector<GrantModel>>& table) {
    std::vector<std::string> rows;
    rows.reserve(table.size());
    for (const auto& [key, entries] : table) {
      rows.push_back("{" + literal(key) + ", std::span<const GrantEntry>(" +
                     grant_entries(entries) + ")}");
    }
    return map_of(
        "GrantTable",
        pool_.add("GrantTable", "KeyedEntry<std::string_view, std::span<const GrantEntry>>", rows,
                  true));
  }

  template <typename Key>
  std::string scope_table(const std::string& map_type, const std::string& key_type,
                          const std::map<Key, ScopeDecl>& table) {
    std::vector<std::string> rows;
    for (const auto& [key, value] : table) {
      std::string key_text;
      if constexpr (std::is_same_v<Key, std::string>) {
        key_text = literal(key);
      } else {
        key_text = std::to_string(key) + "U";
      }
      rows.push_back("{" + key_text + ", " + scope(value) + "}");
    }
    return map_of(map_type, pool_.add("Scopes", "KeyedEntry<" + key_type + ", Scope>", rows, true));
  }

  std::string catalogue(const CatalogueModel& model) {
    std::vector<std::string> rows;
    for (const auto& [id, ns] : model.namespaces) {
      rows.push_back(manifest(ns));
    }
    return map_of(
        "Catalogue",
        pool_.add("Manifests", "KeyedEntry<std::string_view, PermissionManifest>", rows, true));
  }

  std::string definitions() const { return pool_.definitions(); }

 private:
  static std::string map_of(const std::string& map_type, const std::string& array) {
    return array == "{}" ? map_type + "()" : map_type + "(" + array + ")";
  }

  ArrayPool pool_;
};

}  // namespace

std::string write_access_source(const CatalogueModel& catalogue, const AccessRecordModel& record,
                                const SourceOptions& options) {
  SourceBuilder builder;
  const std::string catalogue_value = builder.catalogue(catalogue);
  const std::string grants = builder.grant_table(record.grants);
  const std::string refusals = builder.grant_table(record.refusals);
  const std::string command_scopes =
      builder.scope_table("CommandScopeTable", "std::uint32_t", record.command_scopes);
  const std::string global_scopes =
      builder.scope_table("GlobalScopeTable", "std::string_view", record.global_scopes);

  std::ostringstream out;
  out << "// Generated by qm_acl_gen from:\n";
  for (const auto& input : options.inputs) {
    out << "//   " << input << "\n";
  }
  out << "// Do not edit; change the declaration files instead.\n"
      << "// NOLINTBEGIN\n"
      << "#include " << literal(options.header) << "\n\n"
      << "#include <cstdint>\n#include <optional>\n#include <span>\n#include <string_view>\n\n"
      << "#include \"nib/acl/catalogue.h\"\n#include \"nib/acl/resolved_access.h\"\n\n"
      << "namespace " << options.cpp_namespace << " {\nnamespace {\n\n"
      << "using nib::acl::Catalogue;\nusing nib::acl::CommandScopeTable;\n"
      << "using nib::acl::ExecutionContext;\nusing nib::acl::GlobalScopeTable;\n"
      << "using nib::acl::GrantEntry;\nusing nib::acl::GrantTable;\nusing nib::acl::KeyedEntry;\n"
      << "using nib::acl::OriginKind;\nusing nib::acl::Permission;\n"
      << "using nib::acl::PermissionManifest;\nusing nib::acl::PermissionMap;\n"
      << "using nib::acl::PermissionSet;\nusing nib::acl::PermissionSetMap;\n"
      << "using nib::acl::ProgramRule;\nusing nib::acl::ProgramRuleKind;\n"
      << "using nib::acl::ResolvedAccess;\nusing nib::acl::Scope;\nusing nib::acl::ScopeEntry;\n"
      << "using nib::acl::ScopeEntryKind;\n\n"
      << builder.definitions() << "\n"
      << "constexpr Catalogue kCatalogue = " << catalogue_value << ";\n\n"
      << "constexpr ResolvedAccess kResolvedAccess{\n"
      << "    .grants = " << grants << ",\n"
      << "    .refusals = " << refusals << ",\n"
      << "    .command_scopes = " << command_scopes << ",\n"
      << "    .global_scopes = " << global_scopes << ",\n"
      << "    .declares_own_commands = " << (record.declares_own_commands ? "true" : "false")
      << ",\n};\n\n"
      << "}  // namespace\n\n"
      << "const nib::acl::Catalogue& permission_catalogue() { return kCatalogue; }\n\n"
      << "const nib::acl::ResolvedAccess& resolved_access() { return kResolvedAccess; }\n\n"
      << "}  // namespace " << options.cpp_namespace << "\n"
      << "// NOLINTEND\n";
  return out.str();
}

}  // namespace quillmere::acl_gen
