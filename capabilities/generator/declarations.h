#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillmere::acl_gen {

// The declaration files as read, before any cross-file checks.

struct ScopeEntryDecl {
  enum class Kind { url, path };
  enum class Program { absent, any, none, exact };
  Kind kind = Kind::url;
  std::string target;  // URL pattern or path
  Program program = Program::absent;
  std::string exact_program;  // only for Program::exact
  friend bool operator==(const ScopeEntryDecl&, const ScopeEntryDecl&) = default;
};

struct ScopeDecl {
  std::vector<ScopeEntryDecl> allow;
  std::vector<ScopeEntryDecl> deny;
};

// A permission. The allow/deny pair of each command is derived from the command list; only
// further permissions (scope-carrying ones, for example) are written out in a file.
struct PermissionDecl {
  std::string identifier;
  std::vector<std::string> allowed_commands;
  std::vector<std::string> denied_commands;
  std::optional<ScopeDecl> scope;
};

struct SetDecl {
  std::string identifier;
  std::vector<std::string> members;  // permission references, in stored order
};

struct NamespaceDecl {
  std::string file;
  std::string id;                     // "core:window", "opener"
  std::vector<std::string> commands;  // as written
  std::vector<PermissionDecl> permissions;
  std::optional<SetDecl> default_set;  // identifier "default"
  std::vector<SetDecl> sets;           // further named sets
};

struct CapabilityDecl {
  std::string file;
  std::string identifier;
  std::vector<std::string> windows;
  std::vector<std::string> webviews;
  bool local = true;
  std::vector<std::string> remote_urls;  // when not local: one grant entry per pattern
  std::vector<std::string> permissions;  // "namespace:identifier" references
};

}  // namespace quillmere::acl_gen
